#include "dos/session/RunSettings.h"

#include "dos/runtime/TextLength.h"
#include "run/FileTexts.h"

namespace beeldorama::dos {

bool ReadKeyScript(DosMachine& machine, KeyScript& script) {
  // On the stack, as the next one: read once at start, where the stack has room to spare.
  char value[kMostScript + 2];
  if (!machine.Environment("BEELDORAMA_KEYS", value, sizeof value)) return false;
  const uint16_t length = TextLength(value);
  run::TextBuffer<768> line;  // room for a long token escaped
  if (length > kMostScript) {
    line.Add("beeldorama: BEELDORAMA_KEYS: het script is te lang (hooguit ").AddNumber(kMostScript).Add(" tekens)");
    machine.Terminate(kSettingStatus, line.Text());
  }
  run::KeyScriptError error;
  if (!script.Parse(value, length, error)) {
    AddKeyScriptProblem(line, error);
    machine.Terminate(kSettingStatus, line.Text());
  }
  return true;
}

bool OpenSnapshotFolder(DosMachine& machine, SnapshotFolder& folder) {
  char value[kLongestShownValue + 2];
  if (!machine.Environment("BEELDORAMA_SNAPSHOTS", value, sizeof value)) return false;
  run::TextBuffer<128> problem;
  if (folder.Open(value, problem)) return true;
  run::TextBuffer<768> line;
  line.Add(run::kSnapshotFolderSetting);
  AddShown(line, value, TextLength(value));
  line.Add(": ").Add(problem.Text());
  machine.Terminate(kSettingStatus, line.Text());
}

}  // namespace beeldorama::dos
