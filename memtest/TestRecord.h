// What the memory test found, gathered while it runs: no list of failures, only what the
// result needs, so that it fits a DOS program's data however bad the memory is.
#pragma once

#include <stdint.h>

#include "memtest/VideoRam.h"

namespace beeldorama::memtest {

inline constexpr uint8_t kMaxUnits = 4;
inline constexpr int8_t kNoLine = -1;

// The failures of one data bit of one unit.
struct BitRecord {
  uint32_t Failures;
  uint32_t First, Last;  // offsets of the first and last failure
  uint32_t ReadOne;      // read 1 where 0 was written
  uint32_t ReadZero;
  uint8_t SameAs;  // the other bits that read as this one in every failure
};

enum class AddressFault : uint8_t { None, Stuck };

struct UnitRecord {
  BitRecord Bits[8];
  AddressFault Address;
  int8_t Line;  // the address line at fault
  bool Tested;  // every pass of the unit ran
};

struct TestRecord {
  VideoRamShape Shape;
  UnitRecord Units[kMaxUnits];
  bool Stopped;  // Esc ended it early
};

}  // namespace beeldorama::memtest
