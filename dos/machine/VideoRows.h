// The screen read back whole, for the snapshots: a row's pixel values a memory byte at a time, its
// four or eight pixels from a table in the scratch segment beyond the data segment, and a sum of
// every byte the mode shows, four at a time.
#pragma once

#include <stdint.h>

#include "dos/machine/VideoLayout.h"

namespace beeldorama::dos {

// Row y's pixel values, layout.Width of them; false for the BIOS-drawn and text modes.
bool ReadVideoRow(const VideoLayout& layout, uint16_t y, uint8_t* values);

// Two running sums (a byte's place in the stream weighs in the second) over every byte of the
// page at textPage (text modes), or of every bank's rows in every plane read back, into sum. Any
// one byte changed changes the first sum.
void SumVideoMemory(const VideoLayout& layout, uint16_t textPage, uint32_t& sum);

}  // namespace beeldorama::dos
