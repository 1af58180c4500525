// The .info file of a snapshot: what the screen was, where its cursor stood, when it was taken.
#pragma once

#include <stdint.h>

#include "run/TextBuffer.h"

namespace beeldorama::run {

struct ScreenFacts {
  uint8_t BiosMode;  // PC video mode 7 stays in force under the Hercules page
  uint8_t Columns;
  uint8_t Rows;
  bool Graphics;
  uint16_t Width;  // pixels, graphics only
  uint16_t Height;
  bool CursorShown;   // counts in text modes only
  uint8_t CursorRow;  // from 0
  uint8_t CursorColumn;
  bool HerculesGraphics;
  uint32_t Ticks;  // the BIOS's tick count
};

// pc_mode=, columns=, rows=, cursor= (row,column from 1, or hidden), pixels= in graphics modes,
// hercules=graphics on the Hercules page, ticks=; each line ending in lineEnd.
void WriteSnapshotInfo(const ScreenFacts& screen, const char* lineEnd, TextOut& info);

}  // namespace beeldorama::run
