// How the display memory of each PC video mode is reached on the adapter found: text cells, two
// bits a pixel, one bit a pixel, four planes behind the graphics controller, or the BIOS pixel
// calls where none of those is known to hold. The same mode number is laid out differently on
// different adapters (the MCGA's 640 x 480 has no planes), so the adapter picks the row.
#pragma once

#include <stdint.h>

#include "platform/Machine.h"

namespace beeldorama::dos {

enum class Layout : uint8_t { Text, TwoBits, OneBit, Planes, Bios };

// What the memory's shape depends on: no graphics controller (the CGA, MDA and Hercules cards),
// the MCGA's own, the EGA's and VGA's graphics controller, and an EGA with only 64 KB behind it.
enum class VideoHardware : uint8_t { Cga, Mcga, EgaVga, Ega64k };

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

}  // namespace beeldorama::dos
