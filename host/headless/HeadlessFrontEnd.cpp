#include "host/headless/HeadlessFrontEnd.h"

#include "host/TimerWait.h"

namespace beeldorama::host {

HeadlessFrontEnd::HeadlessFrontEnd(const std::optional<KeyScript>& keys, SnapshotWriter* snapshots, bool realTime)
    : run_(keys, snapshots), realTime_(realTime) {}

void HeadlessFrontEnd::Start(pc::EmulatedPc& /*pc*/) { signals_.emplace(); }

void HeadlessFrontEnd::StopWhenSignalled() const {
  if (!signals_) return;
  if (const int signal = signals_->Taken(); signal != 0)
    throw pc::MachineStopped{StatusForSignal(signal), StopMessage(signal)};
}

void HeadlessFrontEnd::KeyboardEmpty(pc::EmulatedPc& pc) {
  StopWhenSignalled();
  if (!run_.OnKeyboardEmpty(pc))
    throw pc::MachineStopped{kScriptUsedUpStatus, "beeldorama: BEELDORAMA_KEYS is op; het programma stopt"};
}

void HeadlessFrontEnd::SpeakerChanged(pc::EmulatedPc& /*pc*/, const pc::SpeakerEvent& event) {
  run_.OnSpeaker(event);
  // The end of the program waits here for its beeps.
  StopWhenSignalled();
}

void HeadlessFrontEnd::TimerPolled(pc::EmulatedPc& pc) {
  // A tone keeps its length in real time; spinning on the clock till then would take a core.
  if (realTime_) SleepUntilTimerDue(pc);
}

void HeadlessFrontEnd::Finish(pc::EmulatedPc& pc, RunResult& result) {
  signals_.reset();
  run_.OnFinish(pc, result);
}

}  // namespace beeldorama::host
