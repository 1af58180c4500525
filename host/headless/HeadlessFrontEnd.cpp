#include "host/headless/HeadlessFrontEnd.h"

namespace beeldorama::host {

HeadlessFrontEnd::HeadlessFrontEnd(std::optional<KeyScript> keys, SnapshotWriter* snapshots)
    : keys_(keys.value_or(KeyScript{})),
      snapshots_(snapshots),
      tones_([this](int mark, int frequency, double ticks) {
        if (snapshots_ != nullptr) snapshots_->LogTone(mark, frequency, ticks);
      }) {}

void HeadlessFrontEnd::Start(pc::EmulatedPc& /*pc*/) { signals_.emplace(); }

void HeadlessFrontEnd::StopWhenSignalled() const {
  if (!signals_) return;
  if (const int signal = signals_->Taken(); signal != 0)
    throw pc::MachineStopped{StatusForSignal(signal), StopMessage(signal)};
}

void HeadlessFrontEnd::KeyboardEmpty(pc::EmulatedPc& pc) {
  StopWhenSignalled();
  if (snapshots_ != nullptr && snapshots_->DiffersFromLast(pc)) snapshots_->Write(pc);
  if (nextGroup_ == keys_.Groups.size())
    throw pc::MachineStopped{kScriptUsedUpStatus, "beeldorama: BEELDORAMA_KEYS is op, de run stopt"};
  // A group beyond the fifteen-key buffer loses its tail, as on a PC.
  for (const Keystroke& stroke : keys_.Groups[nextGroup_]) pc.TypeKey(stroke);
  ++nextGroup_;
}

void HeadlessFrontEnd::SpeakerChanged(pc::EmulatedPc& /*pc*/, const pc::SpeakerEvent& event) {
  tones_.SpeakerChanged(event, snapshots_ != nullptr ? snapshots_->LastNumber() : 0);
  // The end of the program waits here for its beeps.
  StopWhenSignalled();
}

void HeadlessFrontEnd::Finish(pc::EmulatedPc& pc, RunResult& result) {
  signals_.reset();
  WriteLastSnapshot(snapshots_, pc, result);
}

}  // namespace beeldorama::host
