// The key script of a run without a person (BEELDORAMA_KEYS on both machines): tokens separated
// by spaces, a group in parentheses typed at once.
#pragma once

#include <stddef.h>
#include <stdint.h>

#include "platform/Machine.h"

namespace beeldorama::run {

// Where a parse puts the keys, group by group (a lone key is a group of one); false when it has no
// room for more.
class KeyScriptSink {
public:
  virtual bool AddKey(Keystroke stroke) = 0;
  virtual bool EndGroup() = 0;

protected:
  ~KeyScriptSink() = default;
};

enum class KeyScriptFault : uint8_t { None, UnknownKey, OpenGroup, TooManyKeys };

// What stopped a parse, and the token at fault: a part of the text, or the "(" of an open group.
struct KeyScriptError {
  KeyScriptFault Fault = KeyScriptFault::None;
  const char* Token = nullptr;
  size_t Length = 0;
};

bool ParseKeyScript(const char* text, size_t length, KeyScriptSink& sink, KeyScriptError& error);

// A printable ASCII character (32 to 126), with the scan code of its key.
bool CharacterKey(char character, Keystroke& stroke);
// Alt+<letter> gives NUL and the letter's scan code, Ctrl+<letter> its control character.
bool LetterKey(char letter, bool ctrl, Keystroke& stroke);
// A single token: a printable character, a key's name, Alt+<letter> or Ctrl+<letter>.
bool KeyByToken(const char* token, size_t length, Keystroke& stroke);

// What a script may hold, for the error line of one it cannot use.
inline constexpr const char* kKeyScriptChoices =
    "een teken, Esc, Enter, Space, Tab, Backspace, F1-F12, Up, Down, Left, Right, Home, End, PgUp, PgDn, Ins, Del, "
    "Alt+<letter>, Ctrl+<letter>, (groep)";

}  // namespace beeldorama::run
