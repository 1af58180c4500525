// Fixed-width integers and the error codes every service reports.
// Only the compiler's own freestanding headers: this code also builds for real-mode DOS.
#pragma once

#include <stddef.h>
#include <stdint.h>

namespace beeldorama {

using ErrorCode = int16_t;

inline constexpr ErrorCode kNoError = 0;
// An operation refused with the arguments given.
inline constexpr ErrorCode kRefused = 5;
// An arithmetic fault in a drawing operation (overflow, division by zero).
inline constexpr ErrorCode kArithmeticFault = 6;
// A table index out of bounds.
inline constexpr ErrorCode kIndexOutOfRange = 9;
// A flood fill whose stack of pending runs ran full.
inline constexpr ErrorCode kFillStackFull = 201;

}  // namespace beeldorama
