// The browser's names of the keys' positions (KeyboardEvent.code).
#pragma once

#include <optional>
#include <string_view>

#include "host/script/PcKeyboard.h"

namespace beeldorama::host {

// Null for a position the PC's keyboard does not have (or a modifier).
std::optional<KeyPosition> KeyPositionByCode(std::string_view code);

}  // namespace beeldorama::host
