// The length of a zero-ended string, and whether two are the same, for the DOS and boot layers,
// which have no C library.
#pragma once

#include <stdint.h>

namespace beeldorama::dos {

inline uint16_t TextLength(const char* text) {
  uint16_t length = 0;
  while (text[length] != '\0') ++length;
  return length;
}

inline bool SameText(const char* a, const char* b) {
  while (*a != '\0' && *a == *b) {
    ++a;
    ++b;
  }
  return *a == *b;
}

}  // namespace beeldorama::dos
