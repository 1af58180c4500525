#include "host/headless/HeadlessFrontEnd.h"

namespace beeldorama::host {

HeadlessFrontEnd::HeadlessFrontEnd(const std::optional<KeyScript>& keys, SnapshotWriter* snapshots)
    : run_(keys, snapshots) {}

void HeadlessFrontEnd::Start(pc::EmulatedPc& /*pc*/) { signals_.emplace(); }

void HeadlessFrontEnd::StopWhenSignalled() const {
  if (!signals_) return;
  if (const int signal = signals_->Taken(); signal != 0)
    throw pc::MachineStopped{StatusForSignal(signal), StopMessage(signal)};
}

void HeadlessFrontEnd::KeyboardEmpty(pc::EmulatedPc& pc) {
  StopWhenSignalled();
  if (!run_.OnKeyboardEmpty(pc))
    throw pc::MachineStopped{kScriptUsedUpStatus, "beeldorama: BEELDORAMA_KEYS is op, de run stopt"};
}

void HeadlessFrontEnd::SpeakerChanged(pc::EmulatedPc& /*pc*/, const pc::SpeakerEvent& event) {
  run_.OnSpeaker(event);
  // The end of the program waits here for its beeps.
  StopWhenSignalled();
}

void HeadlessFrontEnd::Finish(pc::EmulatedPc& pc, RunResult& result) {
  signals_.reset();
  run_.OnFinish(pc, result);
}

}  // namespace beeldorama::host
