#include "run/KeyScriptParser.h"

#include "platform/PcKeyTable.h"

namespace beeldorama::run {
namespace {

bool IsSpace(char character) { return character == ' ' || character == '\t' || character == '\n'; }

char Lower(char letter) { return letter >= 'A' && letter <= 'Z' ? static_cast<char>(letter - 'A' + 'a') : letter; }

// A key's name in any case ("esc", "ESC"). The token may hold any byte, NUL too: the name's end
// is its own.
bool Same(const char* token, size_t length, const char* name) {
  size_t i = 0;
  for (; i < length; ++i)
    if (name[i] == '\0' || Lower(name[i]) != Lower(token[i])) return false;
  return name[i] == '\0';
}

bool Fail(KeyScriptError& error, KeyScriptFault fault, const char* token, size_t length) {
  error = {fault, token, length};
  return false;
}

}  // namespace

bool CharacterKey(char character, Keystroke& stroke) {
  for (const PrintableKeystroke& key : kPrintableKeystrokes) {
    if (key.Plain == character || key.Shifted == character) {
      stroke = {static_cast<uint8_t>(character), key.ScanCode};
      return true;
    }
  }
  return false;
}

bool LetterKey(char letter, bool ctrl, Keystroke& stroke) {
  const char lower = Lower(letter);
  if (lower < 'a' || lower > 'z' || !CharacterKey(lower, stroke)) return false;
  stroke.Character = ctrl ? static_cast<uint8_t>(lower - 'a' + 1) : 0;
  return true;
}

bool KeyByToken(const char* token, size_t length, Keystroke& stroke) {
  if (length == 1) return CharacterKey(token[0], stroke);
  for (const NamedKeystroke& key : kNamedKeystrokes) {
    if (Same(token, length, key.Name)) {
      stroke = key.Stroke;
      return true;
    }
  }
  if (length == 5 && Same(token, 4, "Alt+")) return LetterKey(token[4], false, stroke);
  if (length == 6 && Same(token, 5, "Ctrl+")) return LetterKey(token[5], true, stroke);
  return false;
}

bool ParseKeyScript(const char* text, size_t length, KeyScriptSink& sink, KeyScriptError& error) {
  static constexpr char kOpen[] = "(";
  error = {};
  const char* const end = text + length;
  bool inGroup = false;
  for (const char* at = text;;) {
    while (at < end && IsSpace(*at)) ++at;
    if (at == end) break;
    const char* token = at;
    while (at < end && !IsSpace(*at)) ++at;
    size_t size = static_cast<size_t>(at - token);
    // "(" opens a group and ")" closes it, alone or stuck to a key: "(1 2)" or "( 1 2 )".
    bool opens = false;
    bool closes = false;
    if (token[0] == '(' && !inGroup) {
      opens = true;
      ++token;
      --size;
    }
    if (size > 0 && token[size - 1] == ')' && (inGroup || opens)) {
      closes = true;
      --size;
    }
    if (opens) inGroup = true;
    if (size > 0) {
      Keystroke stroke;
      if (!KeyByToken(token, size, stroke)) return Fail(error, KeyScriptFault::UnknownKey, token, size);
      if (!sink.AddKey(stroke) || (!inGroup && !sink.EndGroup()))
        return Fail(error, KeyScriptFault::TooManyKeys, token, size);
    }
    if (closes) {
      inGroup = false;
      if (!sink.EndGroup()) return Fail(error, KeyScriptFault::TooManyKeys, token, size);
    }
  }
  if (inGroup) return Fail(error, KeyScriptFault::OpenGroup, kOpen, 1);
  return true;
}

}  // namespace beeldorama::run
