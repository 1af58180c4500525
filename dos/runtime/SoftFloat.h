// IEEE 754 binary32 and binary64 arithmetic in integers, rounded to nearest, ties to even, as the
// host's hardware does it: so BEELD.COM needs no maths coprocessor and computes the very numbers
// the emulated PC does. Values travel as their bit patterns.
#pragma once

#include <stdint.h>

namespace beeldorama::dos::soft {

uint64_t AddDouble(uint64_t a, uint64_t b);
uint64_t SubtractDouble(uint64_t a, uint64_t b);
uint64_t MultiplyDouble(uint64_t a, uint64_t b);
uint32_t SubtractFloat(uint32_t a, uint32_t b);
uint32_t DivideFloat(uint32_t a, uint32_t b);

uint64_t FloatToDouble(uint32_t a);
uint64_t IntegerToDouble(int32_t a);
uint32_t IntegerToFloat(int32_t a);
// Toward zero; out of range (or NaN) gives INT32_MIN, as the processor's conversion does.
int32_t DoubleToInteger(uint64_t a);
// Toward zero, for values from 0 to 2^32 - 1.
uint32_t DoubleToUnsigned(uint64_t a);

// -1, 0 or 1; 2 when either is NaN.
int CompareDouble(uint64_t a, uint64_t b);
int CompareFloat(uint32_t a, uint32_t b);

}  // namespace beeldorama::dos::soft
