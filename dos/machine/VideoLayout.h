// How the display memory of each PC video mode is reached on the adapter found: text cells, two
// bits a pixel, one bit a pixel, planes behind the graphics controller (all four, or planes 0 and
// 2 for four colours), or the BIOS pixel calls where none of those is known to hold. The same
// mode number is laid out differently on different adapters (the MCGA's 640 x 480 has no planes),
// so the adapter picks the row.
#pragma once

#include <stdint.h>

#include "platform/BiosModes.h"
#include "platform/Machine.h"

namespace beeldorama::dos {

// TwoPlanes: a pixel's bit 0 in plane 0, bit 1 in plane 2, each plane chained with the odd one
// after it (even bytes in planes 0 and 2, odd bytes in 1 and 3) where the EGA has only 64 KB.
enum class Layout : uint8_t { Text, TwoBits, OneBit, Planes, TwoPlanes, Bios };

// What the memory's shape depends on: no graphics controller (the CGA, MDA and Hercules cards),
// the MCGA's own, the EGA's and VGA's graphics controller, and an EGA with only 64 KB behind it.
enum class VideoHardware : uint8_t { Cga, Mcga, EgaVga, Ega64k };

// The grids are the BIOS mode's (platform/BiosModes.h), copied in where the table is built.
struct VideoLayout {
  PcVideoMode Mode;
  Layout Kind;
  uint16_t Width;  // pixels; 0 in the text modes
  uint16_t Height;
  uint8_t Columns;
  uint8_t Rows;
  uint16_t Segment;
  uint16_t BytesPerRow;  // of pixels, or of one plane
  uint8_t Banks;         // rows go round banks 2000h bytes apart: 2 on the CGA, 4 on the Hercules page
  uint8_t Planes;        // read back, from plane 0 up
  bool Chained = false;  // TwoPlanes on a 64 KB EGA: even bytes in planes 0 and 2, odd ones in 1 and 3
};

// From the BIOS's answers to AH=12h BL=10h and AX=1A00h.
VideoHardware ClassifyVideoHardware(const EgaInformation& ega, DisplayCode code);

// The layout of a BIOS mode on that hardware; null for a mode the table does not know.
const VideoLayout* FindVideoLayout(VideoHardware hardware, PcVideoMode mode);
extern const VideoLayout kHerculesPage;

// Offset of pixel row y from the layout's segment.
inline uint16_t RowOffset(const VideoLayout& layout, uint16_t y) {
  constexpr uint16_t kBankBytes = 0x2000;
  if (layout.Banks == 1) return static_cast<uint16_t>(y * layout.BytesPerRow);
  return static_cast<uint16_t>((y % layout.Banks) * kBankBytes + (y / layout.Banks) * layout.BytesPerRow);
}

// Behind the EGA's and VGA's graphics controller: written through set/reset and the bit mask.
inline bool BehindGraphicsController(const VideoLayout& layout) {
  return layout.Kind == Layout::Planes || layout.Kind == Layout::TwoPlanes;
}

// The read map of the layout's nth plane read back: planes 0 and 2 of TwoPlanes, else plane n.
inline uint8_t ReadMap(const VideoLayout& layout, uint8_t plane) {
  return static_cast<uint8_t>(plane << (layout.Kind == Layout::TwoPlanes));
}

// A pixel value as the set/reset value and glyph attribute that put it in the layout's planes.
// TwoPlanes (0 to 3, or the glyphs' 15, which the emulated PC shows as 3): bit 0 into planes 0
// and 1, bit 1 into planes 2 and 3, so that chained planes take it at odd bytes as at even ones,
// and a BIOS that pairs attribute bits 0 and 2 (IBM's on a 64 KB EGA) draws glyphs in it as one
// that writes the attribute straight into the planes.
uint8_t PlaneColour(const VideoLayout& layout, uint8_t value);

}  // namespace beeldorama::dos
