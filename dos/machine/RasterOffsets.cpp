// Compiled to assembly for the 16-bit target at build time (with BEELDORAMA_ASM_PLACES), where
// each line below becomes a symbol definition that Raster.S and RasterFill.S include
// (RasterOffsets.inc): the assembly's places in rasterTarget follow the C++ structures, and a field
// renamed, resized or gone fails the build here. Compiled as one of the program's sources it is
// empty.
#if defined(BEELDORAMA_ASM_PLACES)
#include <stddef.h>

#include "dos/machine/Raster.h"

// The bytes given are what the assembly reads there; the fill's pointers are 32 bits wide, of
// which it uses the low words (offsets in DS).
#define BEELD_PLACE(definition, offset) asm volatile("\n@place " definition "%c0\n" : : "i"(offset))
#define BEELD_TARGET(field, bytes)                                                \
  static_assert(sizeof(beeldorama::dos::RasterTarget::field) == (bytes), #field); \
  BEELD_PLACE("Target." #field " = rasterTarget + ", offsetof(beeldorama::dos::RasterTarget, field))
#define BEELD_FILL(field, bytes)                                         \
  static_assert(sizeof(beeldorama::FillRows::field) == (bytes), #field); \
  BEELD_PLACE("Fill." #field " = rasterTarget + ",                       \
              offsetof(beeldorama::dos::RasterTarget, Fill) + offsetof(beeldorama::FillRows, field))

void RasterOffsets() {
  BEELD_TARGET(Segment, 2);
  BEELD_TARGET(Planes, 1);
  BEELD_TARGET(Shift, 1);
  BEELD_TARGET(Pattern, 1);
  BEELD_TARGET(First, 8);
  BEELD_TARGET(Last, 8);
  BEELD_TARGET(LineStep, 2);
  BEELD_TARGET(LineMinor, 2);
  BEELD_TARGET(LineBoth, 2);
  BEELD_TARGET(LineCount, 2);
  BEELD_TARGET(Width, 2);
  BEELD_TARGET(FillRow, 2);
  BEELD_TARGET(FillLeft, 2);
  BEELD_TARGET(FillRight, 2);
  BEELD_TARGET(FillY, 2);
  BEELD_TARGET(FillRuns, 2);
  BEELD_TARGET(FillEnd, 2);
  BEELD_TARGET(FillRunLeft, 2);
  BEELD_TARGET(FillRunRight, 2);
  BEELD_TARGET(Height, 2);
  BEELD_TARGET(FillRowBytes, 2);
  BEELD_TARGET(FillRunY, 2);
  BEELD_TARGET(ComparePlanes, 1);
  BEELD_TARGET(CompareColour, 1);
  BEELD_FILL(Blocked, 4);
  BEELD_FILL(RowRead, 4);
  BEELD_FILL(Runs, 4);
  BEELD_FILL(Pending, 2);
  BEELD_FILL(Capacity, 2);
  BEELD_FILL(Top, 2);
  BEELD_FILL(Bottom, 2);
  BEELD_FILL(Fill, 1);
  BEELD_FILL(Border, 1);
  BEELD_FILL(Full, 1);
  // A pending run on the fill's stack: three of what FillRows::Runs points to, its row, first
  // pixel and last.
  constexpr size_t kRunValue = sizeof(*beeldorama::FillRows().Runs);
  BEELD_PLACE("Run.Y = ", 0 * kRunValue);
  BEELD_PLACE("Run.Left = ", 1 * kRunValue);
  BEELD_PLACE("Run.Right = ", 2 * kRunValue);
  BEELD_PLACE("Run.Bytes = ", 3 * kRunValue);
  // Each row's offset in the video segment, in the scratch segment.
  BEELD_PLACE("ScratchRasterRows = ", beeldorama::dos::kScratchRasterRows);
}
#endif
