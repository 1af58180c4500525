#include "host/window/WindowKeys.h"

#include <string_view>

#include "host/script/PcKeys.h"

namespace beeldorama::host {
namespace {

using Stroke = std::optional<Keystroke>;
constexpr Stroke kNothing = std::nullopt;
constexpr Stroke Key(uint8_t character, uint8_t scanCode) { return Keystroke{character, scanCode}; }

// Keys that give a character, by what they show on a US keyboard.
struct PrintableKey {
  SDL_Scancode Position;
  char Plain;
  char Shifted;
};

constexpr PrintableKey kPrintableKeys[] = {
    {SDL_SCANCODE_1, '1', '!'},          {SDL_SCANCODE_2, '2', '@'},
    {SDL_SCANCODE_3, '3', '#'},          {SDL_SCANCODE_4, '4', '$'},
    {SDL_SCANCODE_5, '5', '%'},          {SDL_SCANCODE_6, '6', '^'},
    {SDL_SCANCODE_7, '7', '&'},          {SDL_SCANCODE_8, '8', '*'},
    {SDL_SCANCODE_9, '9', '('},          {SDL_SCANCODE_0, '0', ')'},
    {SDL_SCANCODE_MINUS, '-', '_'},      {SDL_SCANCODE_EQUALS, '=', '+'},
    {SDL_SCANCODE_LEFTBRACKET, '[', '{'}, {SDL_SCANCODE_RIGHTBRACKET, ']', '}'},
    {SDL_SCANCODE_BACKSLASH, '\\', '|'}, {SDL_SCANCODE_SEMICOLON, ';', ':'},
    {SDL_SCANCODE_APOSTROPHE, '\'', '"'}, {SDL_SCANCODE_GRAVE, '`', '~'},
    {SDL_SCANCODE_COMMA, ',', '<'},      {SDL_SCANCODE_PERIOD, '.', '>'},
    {SDL_SCANCODE_SLASH, '/', '?'},      {SDL_SCANCODE_SPACE, ' ', ' '},
};

// Alt with the top row gives NUL and codes of their own (78h for 1 up to 83h for =).
constexpr SDL_Scancode kAltNumberRow[] = {
    SDL_SCANCODE_1, SDL_SCANCODE_2, SDL_SCANCODE_3, SDL_SCANCODE_4,     SDL_SCANCODE_5,      SDL_SCANCODE_6,
    SDL_SCANCODE_7, SDL_SCANCODE_8, SDL_SCANCODE_9, SDL_SCANCODE_0, SDL_SCANCODE_MINUS, SDL_SCANCODE_EQUALS,
};
constexpr uint8_t kAltNumberRowScan = 0x78;

// The control characters the BIOS gives for Ctrl with keys other than letters.
struct ControlKey {
  SDL_Scancode Position;
  Keystroke Stroke;
};

constexpr ControlKey kControlKeys[] = {
    {SDL_SCANCODE_2, {0x00, 0x03}},           {SDL_SCANCODE_6, {0x1E, 0x07}},
    {SDL_SCANCODE_MINUS, {0x1F, 0x0C}},       {SDL_SCANCODE_LEFTBRACKET, {0x1B, 0x1A}},
    {SDL_SCANCODE_RIGHTBRACKET, {0x1D, 0x1B}}, {SDL_SCANCODE_BACKSLASH, {0x1C, 0x2B}},
    {SDL_SCANCODE_SPACE, {' ', 0x39}},
};

// Keys with a code of their own in each shift state. Plain is the key's name in the PC key table;
// the rest are what INT 16h function 0 returns, nothing where it drops the combination.
struct SpecialKey {
  SDL_Scancode Position;
  std::string_view Plain;
  Stroke Shifted;
  Stroke Control;
  Stroke Alt;
};

constexpr SpecialKey kSpecialKeys[] = {
    {SDL_SCANCODE_ESCAPE, "Esc", Key(27, 0x01), Key(27, 0x01), kNothing},
    {SDL_SCANCODE_BACKSPACE, "Backspace", Key(8, 0x0E), Key(0x7F, 0x0E), kNothing},
    {SDL_SCANCODE_TAB, "Tab", Key(0, 0x0F), kNothing, kNothing},
    {SDL_SCANCODE_RETURN, "Enter", Key(13, 0x1C), Key(10, 0x1C), kNothing},
    {SDL_SCANCODE_KP_ENTER, "Enter", Key(13, 0x1C), Key(10, 0x1C), kNothing},
    {SDL_SCANCODE_F1, "F1", Key(0, 0x54), Key(0, 0x5E), Key(0, 0x68)},
    {SDL_SCANCODE_F2, "F2", Key(0, 0x55), Key(0, 0x5F), Key(0, 0x69)},
    {SDL_SCANCODE_F3, "F3", Key(0, 0x56), Key(0, 0x60), Key(0, 0x6A)},
    {SDL_SCANCODE_F4, "F4", Key(0, 0x57), Key(0, 0x61), Key(0, 0x6B)},
    {SDL_SCANCODE_F5, "F5", Key(0, 0x58), Key(0, 0x62), Key(0, 0x6C)},
    {SDL_SCANCODE_F6, "F6", Key(0, 0x59), Key(0, 0x63), Key(0, 0x6D)},
    {SDL_SCANCODE_F7, "F7", Key(0, 0x5A), Key(0, 0x64), Key(0, 0x6E)},
    {SDL_SCANCODE_F8, "F8", Key(0, 0x5B), Key(0, 0x65), Key(0, 0x6F)},
    {SDL_SCANCODE_F9, "F9", Key(0, 0x5C), Key(0, 0x66), Key(0, 0x70)},
    {SDL_SCANCODE_F10, "F10", Key(0, 0x5D), Key(0, 0x67), Key(0, 0x71)},
    {SDL_SCANCODE_F11, "F11", Key(0, 0x87), Key(0, 0x89), Key(0, 0x8B)},
    {SDL_SCANCODE_F12, "F12", Key(0, 0x88), Key(0, 0x8A), Key(0, 0x8C)},
    {SDL_SCANCODE_HOME, "Home", Key(0, 0x47), Key(0, 0x77), kNothing},
    {SDL_SCANCODE_UP, "Up", Key(0, 0x48), kNothing, kNothing},
    {SDL_SCANCODE_PAGEUP, "PgUp", Key(0, 0x49), Key(0, 0x84), kNothing},
    {SDL_SCANCODE_LEFT, "Left", Key(0, 0x4B), Key(0, 0x73), kNothing},
    {SDL_SCANCODE_RIGHT, "Right", Key(0, 0x4D), Key(0, 0x74), kNothing},
    {SDL_SCANCODE_END, "End", Key(0, 0x4F), Key(0, 0x75), kNothing},
    {SDL_SCANCODE_DOWN, "Down", Key(0, 0x50), kNothing, kNothing},
    {SDL_SCANCODE_PAGEDOWN, "PgDn", Key(0, 0x51), Key(0, 0x76), kNothing},
    {SDL_SCANCODE_INSERT, "Ins", Key(0, 0x52), kNothing, kNothing},
    {SDL_SCANCODE_DELETE, "Del", Key(0, 0x53), kNothing, kNothing},
};

// The 102nd key, left of Z on keyboards sold outside the US: backslash and bar, with a scan
// code of its own.
constexpr uint8_t kKey102ScanCode = 0x56;

// The keypad: a digit with NumLock (or Shift without it), else the cursor key it is marked with.
struct KeypadKey {
  SDL_Scancode Position;
  char Digit;
  std::string_view Cursor;  // empty: the 5, which gives nothing without NumLock
  uint8_t ScanCode;
};

constexpr KeypadKey kKeypadKeys[] = {
    {SDL_SCANCODE_KP_7, '7', "Home", 0x47}, {SDL_SCANCODE_KP_8, '8', "Up", 0x48},
    {SDL_SCANCODE_KP_9, '9', "PgUp", 0x49}, {SDL_SCANCODE_KP_4, '4', "Left", 0x4B},
    {SDL_SCANCODE_KP_5, '5', "", 0x4C},     {SDL_SCANCODE_KP_6, '6', "Right", 0x4D},
    {SDL_SCANCODE_KP_1, '1', "End", 0x4F},  {SDL_SCANCODE_KP_2, '2', "Down", 0x50},
    {SDL_SCANCODE_KP_3, '3', "PgDn", 0x51}, {SDL_SCANCODE_KP_0, '0', "Ins", 0x52},
    {SDL_SCANCODE_KP_PERIOD, '.', "Del", 0x53},
};

// The keypad's operator keys give their character in every state but with Ctrl or Alt.
constexpr ControlKey kKeypadOperators[] = {
    {SDL_SCANCODE_KP_MINUS, {'-', 0x4A}},
    {SDL_SCANCODE_KP_PLUS, {'+', 0x4E}},
    {SDL_SCANCODE_KP_MULTIPLY, {'*', 0x37}},
    {SDL_SCANCODE_KP_DIVIDE, {'/', 0x35}},
};

struct Modifiers {
  bool Shift, Control, Alt, CapsLock, NumLock;
};

Stroke Printable(const PrintableKey& key, const Modifiers& held) {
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
  const bool upper = letter ? held.Shift != held.CapsLock : held.Shift;
  return CharacterKey(upper ? key.Shifted : key.Plain);
}

Stroke Special(const SpecialKey& key, const Modifiers& held) {
  if (held.Alt) return key.Alt;
  if (held.Control) return key.Control;
  if (held.Shift) return key.Shifted;
  return KeyByName(key.Plain);
}

Stroke Keypad(const KeypadKey& key, const Modifiers& held) {
  if (held.Alt) return kNothing;
  if (held.Control) {
    if (key.Cursor.empty()) return kNothing;
    for (const SpecialKey& special : kSpecialKeys)
      if (special.Plain == key.Cursor) return special.Control;
    return kNothing;
  }
  if (held.NumLock != held.Shift) return Key(static_cast<uint8_t>(key.Digit), key.ScanCode);
  if (key.Cursor.empty()) return kNothing;
  return KeyByName(key.Cursor);
}

}  // namespace

std::optional<Keystroke> PcKeystroke(SDL_Scancode position, uint16_t modifiers) {
  const Modifiers held{(modifiers & KMOD_SHIFT) != 0, (modifiers & KMOD_CTRL) != 0, (modifiers & KMOD_ALT) != 0,
                       (modifiers & KMOD_CAPS) != 0, (modifiers & KMOD_NUM) != 0};
  if (position >= SDL_SCANCODE_A && position <= SDL_SCANCODE_Z) {
    const char letter = static_cast<char>('a' + (position - SDL_SCANCODE_A));
    return Printable({position, letter, static_cast<char>(letter - 'a' + 'A')}, held);
  }
  for (const PrintableKey& key : kPrintableKeys)
    if (key.Position == position) return Printable(key, held);
  for (const SpecialKey& key : kSpecialKeys)
    if (key.Position == position) return Special(key, held);
  for (const KeypadKey& key : kKeypadKeys)
    if (key.Position == position) return Keypad(key, held);
  if (position == SDL_SCANCODE_NONUSBACKSLASH)
    return held.Alt || held.Control ? kNothing : Key(held.Shift ? '|' : '\\', kKey102ScanCode);
  for (const ControlKey& key : kKeypadOperators)
    if (key.Position == position) return held.Alt || held.Control ? kNothing : Stroke(key.Stroke);
  return kNothing;
}

}  // namespace beeldorama::host
