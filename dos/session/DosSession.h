// A run driven from the DOS environment, as a headless run on the host is: BEELDORAMA_KEYS typed
// one group each time the program finds the keyboard empty, BEELDORAMA_SNAPSHOTS written then and
// once at the end, with the speaker's tones in SPEAKER.LOG.
#pragma once

#include "dos/machine/DosMachine.h"
#include "dos/session/DosKeyScript.h"
#include "dos/session/ScreenChecksum.h"
#include "dos/session/SnapshotFolder.h"
#include "dos/session/ToneNotes.h"
#include "platform/DisplayClass.h"
#include "run/TextBuffer.h"

namespace beeldorama::dos {

// Exit status of a run whose key script was used up.
inline constexpr uint8_t kScriptUsedUpStatus = 3;

class Session final : public MachineObserver {
public:
  explicit Session(DosMachine& machine) : machine_(machine) {}

  // Reads both variables; an unusable one ends the program with one line and status 2.
  void ReadSettings();
  bool Active() const { return scripted_ || snapshots_ || failure_.Length() > 0; }
  // The display found at start, whose monitor the pictures show; the run's description is
  // written then.
  void SetDisplay(const Display& display);
  // The run's own folder while it records, else null: what else the run records goes there.
  SnapshotFolder* RunFolder() { return snapshots_ && !failed_ ? &folder_ : nullptr; }

  void KeyboardEmpty() override;
  void ToneChanged(bool on, uint16_t divisor, uint32_t steps) override;
  void Ending(uint8_t& status, const char*& message) override;

private:
  bool WriteSnapshot(uint32_t ticks);
  void LogTones();
  void StopOnFailure();
  const char* Failure() const { return failure_.Length() > 0 ? failure_.Text() : folder_.Failure(); }

  DosMachine& machine_;
  KeyScript script_;
  bool scripted_ = false;
  uint16_t nextGroup_ = 0;

  bool snapshots_ = false;
  bool failed_ = false;
  DisplayClass display_ = DisplayClass::Vga;
  SnapshotFolder folder_;
  ScreenChecksum screen_;
  ToneNotes notes_;
  uint32_t number_ = 0;
  // Why the run was not recorded, or stopped recording, where it is not the folder's own line:
  // unrecorded only where the run records by default, into the floppy's top folder.
  run::TextBuffer<112> failure_;
};

}  // namespace beeldorama::dos
