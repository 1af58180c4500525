#include "dos/session/DosKeyScript.h"

namespace beeldorama::dos {

bool KeyScript::Parse(const char* text, uint16_t length, run::KeyScriptError& error) {
  keyCount_ = 0;
  groups_ = 0;
  groupStart_[0] = 0;
  return run::ParseKeyScript(text, length, *this, error);
}

bool KeyScript::AddKey(Keystroke stroke) {
  if (keyCount_ >= kMostKeys) return false;
  keys_[keyCount_++] = stroke;
  return true;
}

bool KeyScript::EndGroup() {
  if (groups_ >= kMostGroups) return false;
  groupStart_[++groups_] = keyCount_;
  return true;
}

const Keystroke* KeyScript::Group(uint16_t n, uint16_t& count) const {
  count = static_cast<uint16_t>(groupStart_[n + 1] - groupStart_[n]);
  return keys_ + groupStart_[n];
}

void AddKeyScriptProblem(run::TextOut& line, const run::KeyScriptError& error) {
  line.Add("beeldorama: BEELDORAMA_KEYS: ");
  if (error.Fault == run::KeyScriptFault::TooManyKeys) {
    line.Add("het script heeft te veel toetsen (hooguit ").AddNumber(KeyScript::kMostKeys).Add(")");
    return;
  }
  line.Add("onbekende toets \"");
  AddShown(line, error.Token, static_cast<uint16_t>(error.Length));
  line.Add("\"; kies uit: ").Add(run::kKeyScriptChoices);
}

}  // namespace beeldorama::dos
