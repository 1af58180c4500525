// What each PC video mode is, written once for every machine: a text grid or a pixel grid, and
// how many values a pixel holds. The emulated PC takes the rows as they are; DOS adds where each
// adapter keeps the pixels, and the program's screen modes their colours and displays.
#pragma once

#include "platform/Machine.h"

namespace beeldorama {

struct BiosMode {
  PcVideoMode Mode;
  bool Graphics;
  uint16_t Width;  // pixels, graphics modes only
  uint16_t Height;
  uint8_t Columns;  // text grid
  uint8_t Rows;
  uint8_t CellHeight;  // graphics modes: the character height the BIOS draws with
  uint8_t MaxPixel;    // highest value a pixel stores (on a 256 KB card)
};

// clang-format off
inline constexpr BiosMode kBiosModes[] = {
    // Mode                         Graphics  Width  Height  Columns  Rows  CellHeight  MaxPixel
    {PcVideoMode::Text40,           false,        0,      0,      40,   25,          0,        0},
    {PcVideoMode::Text40Colour,     false,        0,      0,      40,   25,          0,        0},
    {PcVideoMode::Text80,           false,        0,      0,      80,   25,          0,        0},
    {PcVideoMode::Text80Colour,     false,        0,      0,      80,   25,          0,        0},
    {PcVideoMode::Cga320,           true,       320,    200,      40,   25,          8,        3},
    {PcVideoMode::Cga320Grey,       true,       320,    200,      40,   25,          8,        3},
    {PcVideoMode::Cga640,           true,       640,    200,      80,   25,          8,        1},
    {PcVideoMode::Mono80,           false,        0,      0,      80,   25,          0,        0},
    {PcVideoMode::Ega320,           true,       320,    200,      40,   25,          8,       15},
    {PcVideoMode::Ega640x200,       true,       640,    200,      80,   25,          8,       15},
    {PcVideoMode::EgaMono640x350,   true,       640,    350,      80,   25,         14,        3},
    {PcVideoMode::Ega640x350,       true,       640,    350,      80,   25,         14,       15},
    {PcVideoMode::Vga640x480Mono,   true,       640,    480,      80,   30,         16,        1},
    {PcVideoMode::Vga640x480,       true,       640,    480,      80,   30,         16,       15},
    {PcVideoMode::Mcga320x200x256,  true,       320,    200,      40,   25,          8,      255},
};
// clang-format on

// The Hercules graphics page, which no BIOS sets: 720 x 348, nine-dot characters of 14 lines
// drawn by software.
inline constexpr BiosMode kHerculesGraphicsPage{PcVideoMode::Mono80, true, 720, 348, 80, 25, 14, 1};

// Null for a mode the table does not hold; a constant table built on a missing row fails to compile.
constexpr const BiosMode* FindBiosMode(PcVideoMode mode) {
  for (const BiosMode& row : kBiosModes)
    if (row.Mode == mode) return &row;
  return nullptr;
}

}  // namespace beeldorama
