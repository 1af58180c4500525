// Writes a font set as the C++ source of kFontBitmaps.
#pragma once

#include <string>

#include "pc/Font.h"

namespace beeldorama::fontgen {

std::string FontSource(const pc::FontSet& fonts);

}  // namespace beeldorama::fontgen
