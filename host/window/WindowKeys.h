// The keys of this computer's keyboard, by their position, as a PC's keyboard BIOS gives them
// (US layout): the character and scan code for a key with the modifiers held.
#pragma once

#include <SDL_keycode.h>
#include <SDL_scancode.h>

#include <optional>

#include "platform/Machine.h"

namespace beeldorama::host {

// Null for keys the BIOS passes nothing for: a modifier alone, a combination it ignores.
std::optional<Keystroke> PcKeystroke(SDL_Scancode key, uint16_t modifiers);

}  // namespace beeldorama::host
