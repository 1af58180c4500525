// The adapters' character generators as plain data, drawn from fonts-pc when the program is built,
// for builds that carry no font renderer of their own.
#pragma once

#include <stdint.h>

namespace beeldorama::fontgen {

struct FontBitmap {
  uint8_t Width;
  uint8_t Height;
  // Height rows for each of the 256 characters; bit (Width - 1 - x) of a row is the dot in column x.
  const uint16_t* Rows;
};

// In the order of pc::FontKind: CGA 8 x 8, EGA 8 x 14, VGA 8 x 16, MDA 9 x 14.
extern const FontBitmap kFontBitmaps[4];

}  // namespace beeldorama::fontgen
