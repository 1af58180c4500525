// A line of the speaker's log: the snapshot shown when the tone began, its frequency in Hz and
// its length in clock ticks.
#pragma once

#include <stdint.h>

#include "run/TextBuffer.h"

namespace beeldorama::run {

// Both machines count a tone's length in steps of 1/32 tick.
inline constexpr uint32_t kToneStepsPerTick = 32;
inline constexpr uint32_t kTimerClockHz = 1193182;

// The divisor as the timer takes it: 0 stands for 65536. The length with as many decimals as it
// has (at most five), none when whole.
void WriteToneLine(uint32_t snapshot, uint16_t divisor, uint32_t steps, const char* lineEnd, TextOut& line);

}  // namespace beeldorama::run
