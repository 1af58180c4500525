/*
 * Works out which BIOS keystroke, a character with a scan code, a PC gives for a physical key
 * under the held modifiers and locks. KeystrokeAt finds the key's group and hands it to that
 * group's function, which applies the modifiers; letters are computed, the rest come from the
 * tables. Alt is looked at before Control and Control before Shift, so a higher one hides the
 * lower. The tables are constant and no state is kept, so the caller must pass the held keys each
 * time. An empty result means that the combination gives no keystroke.
 */
#include "host/script/PcKeyboard.h"

#include <iterator>
#include <string_view>

#include "host/script/PcKeys.h"

namespace beeldorama::host {
namespace {

using Stroke = std::optional<Keystroke>;
constexpr Stroke kNothing = std::nullopt;
constexpr Stroke Key(uint8_t character, uint8_t scanCode) { return Keystroke{character, scanCode}; }

// Keys that give a character, by what they show on a US keyboard.
struct PrintableKey {
  KeyPosition Position;
  char Plain;
  char Shifted;
};

// Letters are absent because KeystrokeAt builds their entries itself. A row added here also needs
// one in kControlKeys or kAltNumberRow if it is to give anything with Ctrl or Alt.
constexpr PrintableKey kPrintableKeys[] = {
    {      KeyPosition::Digit1,  '1', '!'},
    {      KeyPosition::Digit2,  '2', '@'},
    {      KeyPosition::Digit3,  '3', '#'},
    {      KeyPosition::Digit4,  '4', '$'},
    {      KeyPosition::Digit5,  '5', '%'},
    {      KeyPosition::Digit6,  '6', '^'},
    {      KeyPosition::Digit7,  '7', '&'},
    {      KeyPosition::Digit8,  '8', '*'},
    {      KeyPosition::Digit9,  '9', '('},
    {      KeyPosition::Digit0,  '0', ')'},
    {       KeyPosition::Minus,  '-', '_'},
    {       KeyPosition::Equal,  '=', '+'},
    { KeyPosition::BracketLeft,  '[', '{'},
    {KeyPosition::BracketRight,  ']', '}'},
    {   KeyPosition::Backslash, '\\', '|'},
    {   KeyPosition::Semicolon,  ';', ':'},
    {       KeyPosition::Quote, '\'', '"'},
    {   KeyPosition::Backquote,  '`', '~'},
    {       KeyPosition::Comma,  ',', '<'},
    {      KeyPosition::Period,  '.', '>'},
    {       KeyPosition::Slash,  '/', '?'},
    {       KeyPosition::Space,  ' ', ' '},
};

// Alt with the top row gives NUL and codes of their own (78h for 1 up to 83h for =).
constexpr KeyPosition kAltNumberRow[] = {
    KeyPosition::Digit1, KeyPosition::Digit2, KeyPosition::Digit3, KeyPosition::Digit4,
    KeyPosition::Digit5, KeyPosition::Digit6, KeyPosition::Digit7, KeyPosition::Digit8,
    KeyPosition::Digit9, KeyPosition::Digit0, KeyPosition::Minus,  KeyPosition::Equal,
};
// Added to the key's place in kAltNumberRow, so that list's order matters: Digit0 at index 9 gives
// 81h and Equal at index 11 gives 83h.
constexpr uint8_t kAltNumberRowScan = 0x78;

// The control characters the BIOS gives for Ctrl with keys other than letters.
struct ControlKey {
  KeyPosition Position;
  Keystroke Stroke;
};

constexpr ControlKey kControlKeys[] = {
    {      KeyPosition::Digit2, {0x00, 0x03}},
    {      KeyPosition::Digit6, {0x1E, 0x07}},
    {       KeyPosition::Minus, {0x1F, 0x0C}},
    { KeyPosition::BracketLeft, {0x1B, 0x1A}},
    {KeyPosition::BracketRight, {0x1D, 0x1B}},
    {   KeyPosition::Backslash, {0x1C, 0x2B}},
    {       KeyPosition::Space,  {' ', 0x39}},
};

// Keys with a code of their own in each shift state. Plain is the key's name in the PC key table;
// the rest are what INT 16h function 0 returns, nothing where it drops the combination.
struct SpecialKey {
  KeyPosition Position;
  std::string_view Plain;
  Stroke Shifted;
  Stroke Control;
  Stroke Alt;
};

// Keypad looks up its Ctrl codes here by the Plain name, so a name changed in this table must
// change in kKeypadKeys too. A character of 0 marks a key known by its scan code alone, such as
// Shift+F1 with 54h.
constexpr SpecialKey kSpecialKeys[] = {
    {     KeyPosition::Escape,       "Esc", Key(27, 0x01),   Key(27,    0x01), kNothing},
    {  KeyPosition::Backspace, "Backspace",  Key(8, 0x0E), Key(0x7F,    0x0E), kNothing},
    {        KeyPosition::Tab,       "Tab",  Key(0, 0x0F), kNothing, kNothing         },
    {      KeyPosition::Enter,     "Enter", Key(13, 0x1C),   Key(10,    0x1C), kNothing},
    {KeyPosition::NumpadEnter,     "Enter", Key(13, 0x1C),   Key(10,    0x1C), kNothing},
    {         KeyPosition::F1,        "F1",  Key(0, 0x54),    Key(0,    0x5E),    Key(0, 0x68)},
    {         KeyPosition::F2,        "F2",  Key(0, 0x55),    Key(0,    0x5F),    Key(0, 0x69)},
    {         KeyPosition::F3,        "F3",  Key(0, 0x56),    Key(0,    0x60),    Key(0, 0x6A)},
    {         KeyPosition::F4,        "F4",  Key(0, 0x57),    Key(0,    0x61),    Key(0, 0x6B)},
    {         KeyPosition::F5,        "F5",  Key(0, 0x58),    Key(0,    0x62),    Key(0, 0x6C)},
    {         KeyPosition::F6,        "F6",  Key(0, 0x59),    Key(0,    0x63),    Key(0, 0x6D)},
    {         KeyPosition::F7,        "F7",  Key(0, 0x5A),    Key(0,    0x64),    Key(0, 0x6E)},
    {         KeyPosition::F8,        "F8",  Key(0, 0x5B),    Key(0,    0x65),    Key(0, 0x6F)},
    {         KeyPosition::F9,        "F9",  Key(0, 0x5C),    Key(0,    0x66),    Key(0, 0x70)},
    {        KeyPosition::F10,       "F10",  Key(0, 0x5D),    Key(0,    0x67),    Key(0, 0x71)},
    {        KeyPosition::F11,       "F11",  Key(0, 0x87),    Key(0,    0x89),    Key(0, 0x8B)},
    {        KeyPosition::F12,       "F12",  Key(0, 0x88),    Key(0,    0x8A),    Key(0, 0x8C)},
    {       KeyPosition::Home,      "Home",  Key(0, 0x47),    Key(0,    0x77), kNothing},
    {    KeyPosition::ArrowUp,        "Up",  Key(0, 0x48), kNothing, kNothing         },
    {     KeyPosition::PageUp,      "PgUp",  Key(0, 0x49),    Key(0,    0x84), kNothing},
    {  KeyPosition::ArrowLeft,      "Left",  Key(0, 0x4B),    Key(0,    0x73), kNothing},
    { KeyPosition::ArrowRight,     "Right",  Key(0, 0x4D),    Key(0,    0x74), kNothing},
    {        KeyPosition::End,       "End",  Key(0, 0x4F),    Key(0,    0x75), kNothing},
    {  KeyPosition::ArrowDown,      "Down",  Key(0, 0x50), kNothing, kNothing         },
    {   KeyPosition::PageDown,      "PgDn",  Key(0, 0x51),    Key(0,    0x76), kNothing},
    {     KeyPosition::Insert,       "Ins",  Key(0, 0x52), kNothing, kNothing         },
    {     KeyPosition::Delete,       "Del",  Key(0, 0x53), kNothing, kNothing         },
};

// The 102nd key, left of Z on keyboards sold outside the US: backslash and bar, with a scan
// code of its own.
constexpr uint8_t kKey102ScanCode = 0x56;

// The keypad: a digit with NumLock (or Shift without it), else the cursor key it is marked with.
struct KeypadKey {
  KeyPosition Position;
  char Digit;
  std::string_view Cursor;  // empty: the 5, which gives nothing without NumLock
  uint8_t ScanCode;
};

// The scan code is used for the digit only; the cursor side takes its keystroke from the name,
// through KeyByName or the Control column of kSpecialKeys.
constexpr KeypadKey kKeypadKeys[] = {
    {      KeyPosition::Numpad7, '7',  "Home", 0x47},
    {      KeyPosition::Numpad8, '8',    "Up", 0x48},
    {      KeyPosition::Numpad9, '9',  "PgUp", 0x49},
    {      KeyPosition::Numpad4, '4',  "Left", 0x4B},
    {      KeyPosition::Numpad5, '5',      "", 0x4C},
    {      KeyPosition::Numpad6, '6', "Right", 0x4D},
    {      KeyPosition::Numpad1, '1',   "End", 0x4F},
    {      KeyPosition::Numpad2, '2',  "Down", 0x50},
    {      KeyPosition::Numpad3, '3',  "PgDn", 0x51},
    {      KeyPosition::Numpad0, '0',   "Ins", 0x52},
    {KeyPosition::NumpadDecimal, '.',   "Del", 0x53},
};

// The keypad's operator keys give their character in every state but with Ctrl or Alt.
constexpr ControlKey kKeypadOperators[] = {
    {KeyPosition::NumpadSubtract, {'-', 0x4A}},
    {     KeyPosition::NumpadAdd, {'+', 0x4E}},
    {KeyPosition::NumpadMultiply, {'*', 0x37}},
    {  KeyPosition::NumpadDivide, {'/', 0x35}},
};

Stroke Printable(const PrintableKey& key, const HeldKeys& held) {
  // Letters are told by their plain character, so an entry for one must hold it in lower case.
  const bool letter = key.Plain >= 'a' && key.Plain <= 'z';
  if (held.Alt) {
    if (letter) return AltLetter(key.Plain);
    for (size_t i = 0; i < std::size(kAltNumberRow); ++i)
      if (kAltNumberRow[i] == key.Position) return Key(0, static_cast<uint8_t>(kAltNumberRowScan + i));
    return kNothing;
  }
  if (held.Control) {
    if (letter) return CtrlLetter(key.Plain);
    for (const ControlKey& control : kControlKeys)
      if (control.Position == key.Position) return control.Stroke;
    return kNothing;
  }
  // Caps Lock turns Shift round for letters and does nothing to other keys. With both on, KeyA
  // gives a again, while Digit1 gives an exclamation mark.
  const bool upper = letter ? held.Shift != held.CapsLock : held.Shift;
  return CharacterKey(upper ? key.Shifted : key.Plain);
}

Stroke Special(const SpecialKey& key, const HeldKeys& held) {
  // An empty column is an answer, not a reason to try the next one: Alt+Esc gives nothing, even
  // with Shift held too.
  if (held.Alt) return key.Alt;
  if (held.Control) return key.Control;
  if (held.Shift) return key.Shifted;
  return KeyByName(key.Plain);
}

Stroke Keypad(const KeypadKey& key, const HeldKeys& held) {
  if (held.Alt) return kNothing;
  // NumLock and Shift play no part once Ctrl is held. Numpad7 is marked Home, whose Control column
  // gives 77h; Numpad8 is marked Up, whose column is empty, so it gives nothing.
  if (held.Control) {
    if (key.Cursor.empty()) return kNothing;
    for (const SpecialKey& special : kSpecialKeys)
      if (special.Plain == key.Cursor) return special.Control;
    return kNothing;
  }
  // Shift reverses NumLock: with just one of them on, Numpad7 gives the digit 7 with scan code
  // 47h, with both or neither it gives Home.
  if (held.NumLock != held.Shift) return Key(static_cast<uint8_t>(key.Digit), key.ScanCode);
  if (key.Cursor.empty()) return kNothing;
  return KeyByName(key.Cursor);
}

}  // namespace

// A position stands in at most one of the groups, so the order of the searches decides nothing; a
// position in none of them gives nothing.
std::optional<Keystroke> KeystrokeAt(KeyPosition position, const HeldKeys& held) {
  if (position >= KeyPosition::KeyA && position <= KeyPosition::KeyZ) {
    // Counts on KeyA to KeyZ lying in alphabetical order without gaps: KeyC is 2 past KeyA, so it
    // becomes c and C.
    const char letter = static_cast<char>('a' + (static_cast<int>(position) - static_cast<int>(KeyPosition::KeyA)));
    return Printable({position, letter, static_cast<char>(letter - 'a' + 'A')}, held);
  }
  for (const PrintableKey& key : kPrintableKeys)
    if (key.Position == position) return Printable(key, held);
  for (const SpecialKey& key : kSpecialKeys)
    if (key.Position == position) return Special(key, held);
  for (const KeypadKey& key : kKeypadKeys)
    if (key.Position == position) return Keypad(key, held);
  // Gives the same characters as the Backslash key but is handled apart, since its scan code is
  // 56h. Caps Lock and NumLock change nothing.
  if (position == KeyPosition::IntlBackslash)
    return held.Alt || held.Control ? kNothing : Key(held.Shift ? '|' : '\\', kKey102ScanCode);
  // Shift and NumLock are not looked at, so NumpadAdd stays a plus with scan code 4Eh under
  // either.
  for (const ControlKey& key : kKeypadOperators)
    if (key.Position == position) return held.Alt || held.Control ? kNothing : Stroke(key.Stroke);
  return kNothing;
}

}  // namespace beeldorama::host
