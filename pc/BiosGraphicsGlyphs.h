// In the 8 x 8 graphics modes the BIOS draws characters from its own table (at F000:FA6Eh in
// IBM's BIOS listing), not from the adapter's character ROM. The two agree but for these glyphs
// of the lower 128, where the table has other dots than the CGA's ROM that fonts-pc holds.
#pragma once

#include <cstdint>
#include <optional>
#include <span>

namespace beeldorama::pc {

struct BiosGlyph {
  uint8_t Character;
  uint8_t Rows[8];  // bit 7 is the leftmost dot
};

inline constexpr BiosGlyph kBiosGraphicsGlyphs[] = {
    {0x05, {0x38, 0x7C, 0x38, 0xFE, 0xFE, 0x7C, 0x38, 0x7C}},
    {0x06, {0x10, 0x10, 0x38, 0x7C, 0xFE, 0x7C, 0x38, 0x7C}},
    {0x0F, {0x99, 0x5A, 0x3C, 0xE7, 0xE7, 0x3C, 0x5A, 0x99}},
    { '2', {0x78, 0xCC, 0x0C, 0x38, 0x60, 0xCC, 0xFC, 0x00}},
    { ';', {0x00, 0x30, 0x30, 0x00, 0x00, 0x30, 0x30, 0x60}},
    { 'S', {0x78, 0xCC, 0xE0, 0x70, 0x1C, 0xCC, 0x78, 0x00}},
};

// The table's rows for a character that differs from the ROM's; none for the others.
inline std::optional<std::span<const uint8_t, 8>> BiosGraphicsGlyph(uint8_t character) {
  for (const BiosGlyph& glyph : kBiosGraphicsGlyphs)
    if (glyph.Character == character) return std::span<const uint8_t, 8>(glyph.Rows);
  return std::nullopt;
}

}  // namespace beeldorama::pc
