/*
 * Holds at most one open tone and hands it to the sink at the next speaker event, which may open
 * another.
 */
#include "host/script/ToneLog.h"

#include <cmath>

#include "run/ToneLine.h"

namespace beeldorama::host {
namespace {

constexpr double kTickSeconds = 65536.0 / run::kTimerClockHz;

}  // namespace

// A divisor change while sounding closes the old tone and opens the next at the same time.
void ToneLog::SpeakerChanged(const pc::SpeakerEvent& event, int mark) {
  if (current_) {
    const double seconds = static_cast<double>((event.Time - current_->Start).count()) / 1e9;
    // Tones last whole steps of 1/32 tick.
    const double steps = std::round(seconds / kTickSeconds * run::kToneStepsPerTick);
    sink_(current_->Mark, current_->Divisor, static_cast<uint32_t>(steps));
    current_.reset();
  }
  if (event.On) current_ = Tone{event.Time, event.Divisor, mark};
}

}  // namespace beeldorama::host
