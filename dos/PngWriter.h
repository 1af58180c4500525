// The screen's pixel values as a PNG palette image, read from video memory a row at a time.
#pragma once

#include <stdint.h>

#include "dos/DosFile.h"
#include "dos/PngEncoder.h"
#include "dos/VideoMemory.h"

namespace beeldorama::dos {

// 0 or DOS's error code.
uint16_t WritePng(DosFile& file, VideoMemory& video, const PaletteColour* palette, uint8_t colours);

}  // namespace beeldorama::dos
