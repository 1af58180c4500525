// The adapters' character generators, from Debian's fonts-pc package: each drawn when first needed.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "pc/Font.h"

namespace beeldorama::host {

inline constexpr const char* kFontFolder = "/usr/share/fonts/pc";

// The exit status of a run that finds a font damaged only when it draws it, as for a missing one.
inline constexpr uint8_t kFontDamagedStatus = 2;

// All four fonts from the folder; null with a message naming the file and the package when one
// is missing or damaged. Each is drawn the first time it is asked for.
std::optional<pc::FontSet> LoadAdapterFonts(std::string& error, const std::string& folder = kFontFolder);
// One font from the bytes of a TrueType file, rendered at width x height dots a character.
std::optional<pc::Font> RenderFont(std::span<const uint8_t> file, int width, int height, std::string& error);

}  // namespace beeldorama::host
