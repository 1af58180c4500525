// Character generators: the dot patterns of the 256 characters, as the adapters' ROMs hold them.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "pc/Adapters.h"

namespace beeldorama::pc {

struct Font {
  uint8_t Width = 8;
  uint8_t Height = 8;
  // Height rows per character; bit (Width - 1 - x) of a row is the dot in column x.
  std::vector<uint16_t> Rows;

  bool Loaded() const { return Rows.size() == 256u * Height; }
  bool Dot(uint8_t character, int x, int y) const {
    return Loaded() && ((Rows[character * Height + y] >> (Width - 1 - x)) & 1u) != 0;
  }
};

struct FontSet {
  std::array<Font, 4> Fonts;  // by FontKind
  const Font& Get(FontKind kind) const { return Fonts[static_cast<size_t>(kind)]; }
  Font& Get(FontKind kind) { return Fonts[static_cast<size_t>(kind)]; }
};

}  // namespace beeldorama::pc
