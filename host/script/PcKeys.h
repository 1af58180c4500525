// The characters and scan codes a PC keyboard gives through the keyboard BIOS (US layout).
#pragma once

#include <optional>
#include <span>
#include <string_view>

#include "platform/Machine.h"
#include "platform/PcKeyTable.h"

namespace beeldorama::host {

// Esc, Enter, Space, Tab, Backspace, F1 to F12, the cursor keys, Home, End, PgUp, PgDn, Ins, Del.
std::span<const NamedKeystroke> NamedKeys();
std::optional<Keystroke> KeyByName(std::string_view name);
// A printable ASCII character (32 to 126), with the scan code of its key.
std::optional<Keystroke> CharacterKey(char character);
// Alt+letter gives NUL and the letter's scan code; Ctrl+letter the control character.
std::optional<Keystroke> AltLetter(char letter);
std::optional<Keystroke> CtrlLetter(char letter);
std::optional<uint8_t> LetterScanCode(char letter);

}  // namespace beeldorama::host
