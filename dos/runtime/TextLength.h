// The length of a zero-ended string, for the DOS and boot layers, which have no C library.
#pragma once

#include <stdint.h>

namespace beeldorama::dos {

inline uint16_t TextLength(const char* text) {
  uint16_t length = 0;
  while (text[length] != '\0') ++length;
  return length;
}

}  // namespace beeldorama::dos
