// The screen's pixel values as a PNG palette image, written as it is read: stored deflate blocks,
// one a row, so no row is held beyond the one being written.
#pragma once

#include <stdint.h>

#include "dos/DosFile.h"
#include "dos/VideoMemory.h"
#include "platform/PcColours.h"

namespace beeldorama::dos {

using PaletteColour = PcColour;

// 0 or DOS's error code.
uint16_t WritePng(DosFile& file, VideoMemory& video, const PaletteColour* palette, uint8_t colours);

}  // namespace beeldorama::dos
