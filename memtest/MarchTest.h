// The march over the video memory: March C- (w; up r w; up r w; down r w; down r w; r), ten
// operations a byte, with the data backgrounds 00/FF, 55/AA, 33/CC and 0F/F0 that tell each
// bit's own faults apart, a plane or page at a time; then an address line check and, for a bit
// that fails both ways, the bits it follows.
#pragma once

#include "memtest/TestRecord.h"
#include "memtest/VideoRam.h"

namespace beeldorama::memtest {

inline constexpr uint8_t kBackgrounds[] = {0x00, 0x55, 0x33, 0x0F};
// The bytes the progress line may take: eight rows of 320 bytes (MCGA).
inline constexpr uint16_t kMaxStripBytes = 2560;

// Runs the test over every unit; the record is filled in from scratch. False when Esc stopped it.
bool RunMarchTest(VideoRam& ram, TestRecord& record);

// The progress line of a unit as a mask over the strip's bytes: returns the bytes it covers.
uint16_t DrawProgressStrip(const VideoRamShape& shape, uint8_t unit, uint8_t* mask);

}  // namespace beeldorama::memtest
