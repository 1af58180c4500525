// A quick look at a TrueType file's table directory, cheap enough for every start: the glyphs are
// drawn only when a font is first needed, but a damaged file is refused before the program runs.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace beeldorama::host {

// Why the file is no TrueType font, or nothing when every table lies inside it with its checksum right.
std::optional<std::string> TrueTypeDamage(std::span<const uint8_t> file);

}  // namespace beeldorama::host
