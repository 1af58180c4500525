// The machine's services under DOS: the environment in the program's PSP, and INT 21h's end.
#include "dos/int21/DosCall.h"
#include "dos/machine/Bios.h"
#include "dos/machine/RealPcFacts.h"
#include "dos/machine/DosMachine.h"
#include "dos/machine/Services.h"
#include "dos/session/RunSettings.h"
#include "dos/session/SnapshotFolder.h"
#include "run/SnapshotFiles.h"
#include "dos/session/DosFile.h"

extern "C" uint16_t pspSegment;

namespace beeldorama::dos {
namespace {

constexpr uint16_t kPspEnvironment = 0x2C;
// An environment is at most 32 KB.
constexpr uint16_t kEnvironmentLimit = 0x8000;

}  // namespace

bool ReadSetting(const char* name, char* value, uint16_t capacity) {
  SetFarSegment(pspSegment);
  const uint16_t segment = FarWord(kPspEnvironment);
  if (segment == 0 || capacity == 0) return false;
  SetFarSegment(segment);
  // NAME=value strings, each ending in NUL, the list in an empty one.
  for (uint16_t at = 0; at < kEnvironmentLimit && FarByte(at) != 0;) {
    uint16_t i = 0;
    while (name[i] != '\0' && FarByte(static_cast<uint16_t>(at + i)) == static_cast<uint8_t>(name[i])) ++i;
    const bool found = name[i] == '\0' && FarByte(static_cast<uint16_t>(at + i)) == '=';
    if (found) {
      uint16_t from = static_cast<uint16_t>(at + i + 1);
      uint16_t length = 0;
      while (length + 1 < capacity && FarByte(from) != 0) value[length++] = static_cast<char>(FarByte(from++));
      value[length] = '\0';
      return true;
    }
    while (at < kEnvironmentLimit && FarByte(at) != 0) ++at;
    ++at;
  }
  return false;
}

run::RunMachine ThisMachine() { return run::RunMachine::Dos; }

namespace {

// The settings from the environment.
class EnvironmentSettings final : public run::SettingReader {
public:
  explicit EnvironmentSettings(DosMachine& machine) : machine_(machine) {}
  bool Read(const char* name, char* value, uint16_t capacity) override {
    return machine_.Environment(name, value, capacity);
  }

private:
  DosMachine& machine_;
};

// The description's lines, from a buffer on the stack: written once, before the program starts.
class DescriptionContent final : public FileContent {
public:
  explicit DescriptionContent(const run::TextOut& text) : text_(text) {}
  uint16_t WriteTo(DosFile& file) override { return file.Write(text_.Text(), text_.Length()); }

private:
  const run::TextOut& text_;
};

}  // namespace

bool DescribeRun(DosMachine& machine, const Display& display, SnapshotFolder& folder) {
  EnvironmentSettings settings(machine);
  char value[kMostScript + 2];
  run::RealPcFacts real;
  ReadRealPcFacts(real);
  run::TextBuffer<1200> text;
  run::WriteRunDescription(ThisMachine(), nullptr, AdapterName(display), display.Probe, settings, value, sizeof value,
                           &real, run::kDosSpelling.LineEnd, text);
  DescriptionContent content(text);
  return folder.WriteNamed(run::kDosSpelling.RunDescription, content);
}

bool RecordsByDefault() { return false; }

void EndRun(uint8_t status, const char* message) {
  if (message != nullptr && *message != '\0') {
    WriteOut(message);
    WriteOut("\r\n");
  }
  DosCall(DosFunction::Exit, {.Al = status});
  __builtin_unreachable();
}

}  // namespace beeldorama::dos
