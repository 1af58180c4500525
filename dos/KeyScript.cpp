#include "dos/KeyScript.h"

#include "platform/PcKeyTable.h"

namespace beeldorama::dos {
namespace {

bool IsSpace(char character) { return character == ' ' || character == '\t' || character == '\n'; }

bool Same(const char* token, uint16_t length, const char* name) {
  uint16_t i = 0;
  for (; i < length; ++i)
    if (name[i] != token[i]) return false;
  return name[i] == '\0';
}

bool CharacterKey(char character, Keystroke& stroke) {
  for (const PrintableKeystroke& key : kPrintableKeystrokes) {
    if (key.Plain == character || key.Shifted == character) {
      stroke = {static_cast<uint8_t>(character), key.ScanCode};
      return true;
    }
  }
  return false;
}

bool LetterScanCode(char letter, uint8_t& scanCode) {
  if (letter >= 'A' && letter <= 'Z') letter = static_cast<char>(letter - 'A' + 'a');
  if (letter < 'a' || letter > 'z') return false;
  Keystroke stroke;
  CharacterKey(letter, stroke);
  scanCode = stroke.ScanCode;
  return true;
}

}  // namespace

bool KeyByToken(const char* token, uint16_t length, Keystroke& stroke) {
  if (length == 1) return CharacterKey(token[0], stroke);
  for (const NamedKeystroke& key : kNamedKeystrokes) {
    if (Same(token, length, key.Name)) {
      stroke = key.Stroke;
      return true;
    }
  }
  uint8_t scanCode = 0;
  if (length == 5 && Same(token, 4, "Alt+") && LetterScanCode(token[4], scanCode)) {
    stroke = {0, scanCode};
    return true;
  }
  if (length == 6 && Same(token, 5, "Ctrl+") && LetterScanCode(token[5], scanCode)) {
    const char letter = token[5];
    const char lower = letter >= 'A' && letter <= 'Z' ? static_cast<char>(letter - 'A' + 'a') : letter;
    stroke = {static_cast<uint8_t>(lower - 'a' + 1), scanCode};
    return true;
  }
  return false;
}

const Keystroke* KeyScript::Group(uint16_t n, uint16_t& count) const {
  count = static_cast<uint16_t>(groupStart_[n + 1] - groupStart_[n]);
  return keys_ + groupStart_[n];
}

bool KeyScript::Parse(const char* text, char* badToken, uint16_t badTokenCapacity) {
  keyCount_ = 0;
  groups_ = 0;
  bool inGroup = false;
  const auto fail = [&](const char* token, uint16_t length) {
    uint16_t i = 0;
    for (; i < length && i + 1 < badTokenCapacity; ++i) badToken[i] = token[i];
    if (badTokenCapacity > 0) badToken[i] = '\0';
    return false;
  };
  const char* at = text;
  for (;;) {
    while (IsSpace(*at)) ++at;
    if (*at == '\0') break;
    const char* token = at;
    while (*at != '\0' && !IsSpace(*at)) ++at;
    uint16_t length = static_cast<uint16_t>(at - token);
    // "(" opens a group and ")" closes it, alone or stuck to a key: "(1 2)" or "( 1 2 )".
    bool opens = false;
    bool closes = false;
    const bool loneClose = length == 1 && token[0] == ')';
    if (length > 0 && token[0] == '(' && !inGroup && !loneClose) {
      opens = true;
      ++token;
      --length;
    }
    if (length > 0 && token[length - 1] == ')' && (inGroup || opens)) {
      closes = true;
      --length;
    }
    if (opens) {
      if (groups_ >= kMostGroups) return fail(token - 1, length + 1);
      inGroup = true;
      groupStart_[groups_] = keyCount_;
    }
    if (length > 0) {
      Keystroke stroke;
      if (!KeyByToken(token, length, stroke) || keyCount_ >= kMostKeys) return fail(token, length);
      if (!inGroup) {
        if (groups_ >= kMostGroups) return fail(token, length);
        groupStart_[groups_] = keyCount_;
      }
      keys_[keyCount_++] = stroke;
      if (!inGroup) groupStart_[++groups_] = keyCount_;
    }
    if (closes) {
      inGroup = false;
      groupStart_[++groups_] = keyCount_;
    }
  }
  if (inGroup) return fail("(", 1);
  return true;
}

}  // namespace beeldorama::dos
