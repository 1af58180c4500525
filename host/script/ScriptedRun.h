// What every front-end does for a scripted and recorded run: the key script's next group each
// time the program finds the keyboard empty, a snapshot whenever the screen has changed by then,
// the speaker's tones logged against the snapshot they began over, and the screen it ended on.
#pragma once

#include <cstddef>
#include <optional>

#include "host/Session.h"
#include "host/script/KeyScript.h"
#include "host/script/Snapshots.h"
#include "host/script/ToneLog.h"
#include "pc/EmulatedPc.h"

namespace beeldorama::host {

class ScriptedRun {
public:
  // Without keys the script is used up from the start; without snapshots nothing is recorded.
  ScriptedRun(const std::optional<KeyScript>& keys, SnapshotWriter* snapshots);

  // The snapshot of a changed screen, then the script's next group; false when no group was left.
  // A group beyond the fifteen-key buffer loses its tail, as on a PC.
  bool OnKeyboardEmpty(pc::EmulatedPc& pc);
  // True while groups are left: until then a person's keys wait.
  bool Typing() const { return nextGroup_ < keys_.Groups.size(); }
  void OnSpeaker(const pc::SpeakerEvent& event);
  // The snapshot of the last screen; a failure to write it becomes the result.
  void OnFinish(const pc::EmulatedPc& pc, RunResult& result);

private:
  KeyScript keys_;
  size_t nextGroup_ = 0;
  SnapshotWriter* snapshots_;
  ToneLog tones_;
};

}  // namespace beeldorama::host
