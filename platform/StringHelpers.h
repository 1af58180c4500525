// The string helpers of the program's runtime, on fixed-capacity byte strings.
#pragma once

#include "platform/ByteString.h"
#include "platform/FailureReporter.h"

namespace beeldorama {

// Byte by byte, unsigned; on a common prefix the shorter is less. Negative, zero or positive.
int16_t CompareText(TextView a, TextView b);
// The number written at the start of s after any blanks, with an optional sign; 0 when there is none.
int32_t NumericValue(TextView s);

class StringHelpers {
public:
  explicit StringHelpers(FailureReporter& failures) : failures_(failures) {}

  // count copies of the character; a count below 0 or beyond a string's capacity fails with 5.
  Text RepeatCharacter(int16_t count, int16_t code);
  // The first run of "#" in the template becomes the number, right-aligned in as many places;
  // a number too wide is written whole behind "%". A template without "#" fails with 5.
  Text FormatNumber(TextView format, int32_t number);
  // The one-character string of code 0 to 255.
  Text CharacterFromCode(int16_t code);

private:
  FailureReporter& failures_;
};

}  // namespace beeldorama
