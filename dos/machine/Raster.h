// Runs and straight lines written into the display memory by a routine in assembly (Raster.S):
// on a 386SX the per-pixel work of the test screens' lines and fills is what the user waits for.
#pragma once

#include <stdint.h>

#include "dos/runtime/Scratch.h"
#include "platform/Machine.h"

namespace beeldorama::dos {

// What the routines draw into, set when a mode is selected; the colour before each call.
struct RasterTarget {
  uint16_t Segment;
  uint8_t Planes;   // not 0: the graphics controller's bit mask picks the pixels, set/reset the colour;
                    // 2: chained planes, a pixel's two bits read from maps 0 and 2
  uint8_t Shift;    // pixels a byte, as a shift: 2 (two bits a pixel) or 3
  uint8_t Pattern;  // the colour in every pixel of a byte, where the memory holds the pixels
  uint8_t Unused;
  uint8_t First[8];  // by x % 8: the bits of pixel x and the pixels after it in its byte
  uint8_t Last[8];   // the bits of pixel x and the pixels before it
  uint16_t LineStep, LineMinor, LineBoth, LineCount;  // the line in progress
  uint16_t Width;
  // The fill's row in progress: its bitmap, the run beside it, where the runs found go and how
  // many fit, and the run being painted.
  uint16_t FillRow, FillLeft, FillRight, FillY, FillRuns, FillEnd, FillRunLeft, FillRunRight;
  FillRows Fill;  // the fill in progress
  uint16_t Height, FillRowBytes, FillRunY;
  // Where the graphics controller tells a row's border colour (not chained planes): the planes it
  // compares, and the colour as they hold it.
  uint8_t ComparePlanes, CompareColour;
};
// The assembly finds these fields, and the scratch segment's row offsets, at the places that
// dos/machine/RasterOffsets.cpp takes from the structures at build time.

extern "C" {
extern RasterTarget rasterTarget;
// Pixels x0..x1 of row y, x0 <= x1, all on the screen.
__attribute__((regparm(3))) void RasterSpan(uint16_t y, uint16_t x0, uint16_t x1);
// The line as WalkLine steps it, x0 <= x1 and both ends on the screen.
__attribute__((regparm(3))) void RasterLine(uint16_t x0, uint16_t y0, uint16_t x1, uint16_t y1);
// Machine::RunFill on the fill set in the target.
void RasterFill();
}

}  // namespace beeldorama::dos
