/*
 * Casts an SDL scancode straight to a KeyPosition and looks up its keystroke under the held
 * modifiers; the asserts spot-check the shared numbering.
 */
#include "host/window/WindowKeys.h"

#include "host/script/PcKeyboard.h"

namespace beeldorama::host {

// SDL's scancodes are the USB usage numbers of the keys' positions.
static_assert(static_cast<int>(KeyPosition::KeyA) == SDL_SCANCODE_A);
static_assert(static_cast<int>(KeyPosition::NumpadEnter) == SDL_SCANCODE_KP_ENTER);
static_assert(static_cast<int>(KeyPosition::IntlBackslash) == SDL_SCANCODE_NONUSBACKSLASH);

std::optional<Keystroke> PcKeystroke(SDL_Scancode key, uint16_t modifiers) {
  // Each mask for Shift, Ctrl and Alt covers the left and right key; Caps and Num are lock states.
  const HeldKeys held{(modifiers & KMOD_SHIFT) != 0, (modifiers & KMOD_CTRL) != 0, (modifiers & KMOD_ALT) != 0,
                      (modifiers & KMOD_CAPS) != 0, (modifiers & KMOD_NUM) != 0};
  return KeystrokeAt(static_cast<KeyPosition>(key), held);
}

}  // namespace beeldorama::host
