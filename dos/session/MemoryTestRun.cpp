#include "dos/session/MemoryTestRun.h"

#include "dos/machine/DosVideoRam.h"
#include "dos/machine/Services.h"
#include "dos/runtime/TextLength.h"
#include "dos/session/DosFile.h"
#include "dos/session/DosKeyScript.h"
#include "dos/session/SnapshotFolder.h"
#include "memtest/MemoryTest.h"
#include "platform/DisplayClass.h"
#include "run/FileTexts.h"

namespace beeldorama::dos {
namespace {

constexpr uint8_t kSetupErrorStatus = 2;
constexpr char kResultName[] = "GEHEUGEN.TXT";

using ResultText = run::TextBuffer<3072>;
using PrintedText = run::TextBuffer<3200>;
using Problem = run::TextBuffer<SnapshotFolder::kMostFolder + 200>;

// BEELDORAMA_KEYS typed a group each time the test finds the keyboard empty (Esc at a moment
// of the script's choosing); once it is used up the test runs on.
class ScriptedKeys final : public MachineObserver {
public:
  explicit ScriptedKeys(DosMachine& machine) : machine_(machine) {}
  // False with the line that says why when the script cannot be used.
  bool Read(run::TextOut& problem) {
    char text[512];
    if (!ReadSetting("BEELDORAMA_KEYS", text, sizeof text)) return true;
    run::KeyScriptError error;
    if (script_.Parse(text, TextLength(text), error)) return true;
    AddKeyScriptProblem(problem, error);
    return false;
  }
  bool Scripted() const { return script_.Groups() > 0; }

  void KeyboardEmpty() override {
    if (next_ == script_.Groups()) return;
    uint16_t count = 0;
    const Keystroke* keys = script_.Group(next_++, count);
    for (uint16_t i = 0; i < count; ++i) machine_.TypeKey(keys[i]);
  }
  void ToneChanged(bool, uint16_t, uint32_t) override {}
  void Ending(uint8_t&, const char*&) override {}

private:
  DosMachine& machine_;
  KeyScript script_;
  uint16_t next_ = 0;
};

// The result's lines as DOS prints and keeps them, CR LF between them.
void ToDosLines(const char* text, run::TextOut& out) {
  for (; *text != '\0'; ++text) {
    if (*text == '\n') {
      if (text[1] != '\0') out.Add("\r\n");
    } else {
      out.AddCharacter(*text);
    }
  }
}

// The printed result as its file holds it.
class ResultContent final : public FileContent {
public:
  explicit ResultContent(const PrintedText& printed) : printed_(printed) {}
  uint16_t WriteTo(DosFile& file) override {
    const uint16_t error = file.Write(printed_.Text(), printed_.Length());
    return error != 0 ? error : file.Write("\r\n", 2);
  }

private:
  const PrintedText& printed_;
};

}  // namespace

void RunMemoryTestOnThePc(DosMachine& machine) {
  // Static, not on the stack: a DOS program's stack is small. Here rather than beside the
  // function, so that BEELD.COM, which links this file but never calls it, makes none of them.
  static memtest::TestRecord record;
  static ResultText result;
  static PrintedText printed;
  static Problem problem;
  static SnapshotFolder folder;
  static ScriptedKeys keys(machine);
  if (!keys.Read(printed)) machine.Terminate(kSetupErrorStatus, printed.Text());
  if (keys.Scripted()) machine.SetObserver(&keys);
  machine.HookBreaks();
  const Display display = DetectDisplay(machine, ReadDisplaySettings(machine));

  // A run folder of its own, as the program's runs have, made before the test: a disk that takes
  // nothing leaves the test to run and its end to say so.
  char named[SnapshotFolder::kMostFolder + 1];
  bool recording = false;
  if (ReadSetting("BEELDORAMA_SNAPSHOTS", named, sizeof named) && named[0] != '\0') {
    recording = folder.Open(named, problem);
    if (!recording) {
      Problem line;
      line.Add(run::kNothingRecorded).Add(named).Add(": ").Add(problem.Text());
      problem.Clear();
      problem.Add(line.Text());
    } else if (!DescribeRun(machine, display, folder)) {
      problem.Add(folder.Failure());
      folder.CloseLog();
      recording = false;
    }
  }

  const memtest::TestLayout layout = memtest::LayoutFor(display.Class, machine.QueryEgaInformation().MemoryCode);
  static DosVideoRam ram(machine, layout);
  uint8_t status = memtest::RunMemoryTest(machine, ram, record, result, memtest::ResultScreen::Printed);
  ToDosLines(result.Text(), printed);

  if (recording) {
    ResultContent content(printed);
    if (!folder.WriteNamed(kResultName, content)) {
      problem.Add(folder.Failure());
      folder.CloseLog();
    } else if (!folder.CloseLog()) {
      problem.Add(folder.Failure());
    }
  }
  if (problem.Length() > 0) {
    printed.Add("\r\n").Add(problem.Text());
    if (!RecordsByDefault()) status = kSetupErrorStatus;
  }
  machine.Terminate(status, printed.Text());
}

}  // namespace beeldorama::dos
