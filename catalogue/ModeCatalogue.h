// What the program knows of the screen modes it tests, rebuilt from nothing every main cycle.
#pragma once

#include "platform/ByteString.h"
#include "platform/FailureReporter.h"
#include "platform/Types.h"

namespace beeldorama {

struct ModeEntry {
  ByteString<48> Description;  // empty: the mode is not offered
  int16_t HighestColour = 0;
  int16_t ProbeResult = 0;  // error code of the latest trial switch; 0 means the mode works
};

class ModeCatalogue {
public:
  static constexpr int16_t kModeCount = 21;
  static constexpr int16_t kOfferedCount = 10;

  explicit ModeCatalogue(FailureReporter& failures) : failures_(failures) {}

  // Both report error code 9 and give null for an index out of range.
  ModeEntry* Entry(int16_t mode);
  int16_t* Offered(int16_t listNumber);
  // The entry of the mode offered under a list number, or null after a failure.
  ModeEntry* OfferedEntry(int16_t listNumber);

  ModeEntry ModeTable[kModeCount];
  int16_t OfferedModes[kOfferedCount] = {};
  int16_t OfferedCount = 0;
  int16_t TrappedErrorCode = 0;

private:
  FailureReporter& failures_;
};

}  // namespace beeldorama
