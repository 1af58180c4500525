// Writes the adapters' fonts as C++ source: the whole set as kFontBitmaps (the web build), or one
// font as a header of its own (BEELD.COM, whose data segment holds only the font it draws).
#pragma once

#include <optional>
#include <string>

#include "pc/Font.h"

namespace beeldorama::fontgen {

std::string FontSource(const pc::FontSet& fonts);
// NAME (256 x Height rows of the first eight columns), NAMEWidth and NAMEHeight; the rows placed in
// section when it is given. A ninth column must be the MDA's, which the reader adds back; none when
// it is not.
std::optional<std::string> FontHeader(const pc::Font& font, const std::string& name, const std::string& section);

}  // namespace beeldorama::fontgen
