// A run driven from the DOS environment, as a headless run on the host is: BEELDORAMA_KEYS typed
// one group each time the program finds the keyboard empty, BEELDORAMA_SNAPSHOTS written then and
// once at the end, with the speaker's tones in SPEAKER.LOG.
#pragma once

#include "dos/DosFile.h"
#include "dos/DosMachine.h"
#include "dos/KeyScript.h"
#include "dos/TextBuffer.h"

namespace beeldorama::dos {

// Exit status of a run whose key script was used up, and of an unusable setting.
inline constexpr uint8_t kScriptUsedUpStatus = 3;
inline constexpr uint8_t kSettingStatus = 2;

class Session final : public MachineObserver {
public:
  explicit Session(DosMachine& machine) : machine_(machine) {}

  // Reads both variables; an unusable one ends the program with one line and status 2.
  void ReadSettings();
  bool Active() const { return scripted_ || snapshots_; }

  void KeyboardEmpty() override;
  void ToneChanged(bool on, uint16_t divisor, uint32_t steps) override;
  void Ending(uint8_t& status, const char*& message) override;

private:
  struct ToneNote {
    bool On;
    uint16_t Divisor;
    uint32_t Steps;
    uint16_t Mark;
  };

  void FindSnapshotFile(char (&found)[13]);
  bool ScreenChanged();
  bool WriteSnapshot(uint32_t ticks);
  enum class Part : uint8_t { Characters, Attributes, Picture, Info };
  bool WriteWhole(const char* extension, Part part);
  uint16_t WriteContent(DosFile& file, Part part);
  void LogTones();
  bool AppendToneLine(const char* line, uint16_t length);
  void Path(const char* name);
  void NumberedPath(uint16_t number, const char* extension);
  bool Fail(uint16_t dosError);
  [[noreturn]] void SettingFails(const char* variable, const char* value, const char* problem);

  DosMachine& machine_;
  KeyScript script_;
  bool scripted_ = false;
  uint16_t nextGroup_ = 0;

  bool snapshots_ = false;
  bool failed_ = false;
  char folder_[80] = {};
  DosFile log_;
  TextBuffer<96> path_;
  TextBuffer<96> temporary_;
  uint16_t number_ = 0;
  bool haveLast_ = false;
  uint32_t lastChecksum_ = 0;
  uint32_t lastWrites_ = 0xFFFFFFFFu;

  static constexpr uint16_t kToneNotes = 64;
  ToneNote notes_[kToneNotes] = {};
  volatile uint16_t notesWritten_ = 0;
  uint16_t notesRead_ = 0;
  bool toneStarted_ = false;
  ToneNote toneStart_ = {};

  TextBuffer<160> info_;
  TextBuffer<280> message_;
};

}  // namespace beeldorama::dos
