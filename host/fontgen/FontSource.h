// Writes the adapters' fonts as C++ source: the whole set as kFontBitmaps (the web build), or one
// font as a header of its own (BEELD.COM, whose data segment holds only the font it draws).
#pragma once

#include <string>

#include "pc/Font.h"

namespace beeldorama::fontgen {

std::string FontSource(const pc::FontSet& fonts);
// NAME (256 x Height rows), NAMEWidth and NAMEHeight; the rows placed in section when it is given.
std::string FontHeader(const pc::Font& font, const std::string& name, const std::string& section);

}  // namespace beeldorama::fontgen
