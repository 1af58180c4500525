#include "host/script/ToneLog.h"

#include <cmath>

namespace beeldorama::host {
namespace {

constexpr double kTimerClockHz = 1193182.0;
constexpr double kTickSeconds = 65536.0 / kTimerClockHz;
constexpr double kStepsPerTick = 32.0;

}  // namespace

void ToneLog::SpeakerChanged(const pc::SpeakerEvent& event, int mark) {
  if (current_) {
    const double seconds = static_cast<double>((event.Time - current_->Start).count()) / 1e9;
    // Tones last whole steps of 1/32 tick.
    const double steps = std::round(seconds / kTickSeconds * kStepsPerTick);
    const int frequency = current_->Divisor == 0 ? 0 : static_cast<int>(std::lround(kTimerClockHz / current_->Divisor));
    sink_(current_->Mark, frequency, steps / kStepsPerTick);
    current_.reset();
  }
  if (event.On) current_ = Tone{event.Time, event.Divisor, mark};
}

}  // namespace beeldorama::host
