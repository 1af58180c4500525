/*
 * Ties a key script, a snapshot writer and a tone log to three moments of a run: keyboard empty,
 * speaker change and finish.
 */
#include "host/script/ScriptedRun.h"

namespace beeldorama::host {

// The writer is borrowed and must outlive this object, as the tone sink keeps its pointer too.
ScriptedRun::ScriptedRun(const std::optional<KeyScript>& keys, SnapshotWriter* snapshots)
    : keys_(keys.value_or(KeyScript{})),
      snapshots_(snapshots),
      tones_([snapshots](int mark, uint16_t divisor, uint32_t steps) {
        if (snapshots != nullptr) snapshots->LogTone(mark, divisor, steps);
      }) {}

bool ScriptedRun::OnKeyboardEmpty(pc::EmulatedPc& pc) {
  // Before typing, so the picture shows the screen those keys answer.
  if (snapshots_ != nullptr && snapshots_->DiffersFromLast(pc)) snapshots_->Write(pc);
  if (!Typing()) return false;
  for (const Keystroke& stroke : keys_.Groups[nextGroup_++]) pc.TypeKey(stroke);
  return true;
}

void ScriptedRun::OnSpeaker(const pc::SpeakerEvent& event) {
  tones_.SpeakerChanged(event, snapshots_ != nullptr ? snapshots_->LastNumber() : 0);
}

void ScriptedRun::OnFinish(const pc::EmulatedPc& pc, RunResult& result) { WriteLastSnapshot(snapshots_, pc, result); }

}  // namespace beeldorama::host
