// The keys of a keyboard by their position, as a PC's keyboard BIOS gives them (US layout): the
// character and scan code for a key with the modifiers held. Positions are USB usage numbers,
// which SDL's scancodes and the browser's key codes both follow.
#pragma once

#include <cstdint>
#include <optional>

#include "platform/Machine.h"

namespace beeldorama::host {

enum class KeyPosition : uint16_t {
  KeyA = 4,
  KeyZ = 29,
  Digit1 = 30,
  Digit2,
  Digit3,
  Digit4,
  Digit5,
  Digit6,
  Digit7,
  Digit8,
  Digit9,
  Digit0,
  Enter = 40,
  Escape,
  Backspace,
  Tab,
  Space,
  Minus,
  Equal,
  BracketLeft,
  BracketRight,
  Backslash,
  Semicolon = 51,
  Quote,
  Backquote,
  Comma,
  Period,
  Slash,
  F1 = 58,
  F2,
  F3,
  F4,
  F5,
  F6,
  F7,
  F8,
  F9,
  F10,
  F11,
  F12,
  Insert = 73,
  Home,
  PageUp,
  Delete,
  End,
  PageDown,
  ArrowRight,
  ArrowLeft,
  ArrowDown,
  ArrowUp,
  NumpadDivide = 84,
  NumpadMultiply,
  NumpadSubtract,
  NumpadAdd,
  NumpadEnter,
  Numpad1,
  Numpad2,
  Numpad3,
  Numpad4,
  Numpad5,
  Numpad6,
  Numpad7,
  Numpad8,
  Numpad9,
  Numpad0,
  NumpadDecimal,
  IntlBackslash = 100,
};

struct HeldKeys {
  bool Shift = false, Control = false, Alt = false, CapsLock = false, NumLock = false;
};

// Null for keys the BIOS passes nothing for: a modifier alone, a combination it ignores.
std::optional<Keystroke> KeystrokeAt(KeyPosition position, const HeldKeys& held);

}  // namespace beeldorama::host
