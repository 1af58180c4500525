// The screen's pixel values as a PNG palette image, read from video memory a row at a time.
#pragma once

#include <stdint.h>

#include "dos/encoders/PngEncoder.h"
#include "dos/machine/VideoMemory.h"
#include "dos/session/DosFile.h"
#include "run/SnapshotColours.h"

namespace beeldorama::dos {

// 0 or DOS's error code. Each pixel as colours records it.
uint16_t WritePng(DosFile& file, VideoMemory& video, const run::SnapshotColours& colours);

}  // namespace beeldorama::dos
