// Outside text in an error line on DOS's console.
#pragma once

#include <stdint.h>

#include "run/TextBuffer.h"

namespace beeldorama::dos {

// The longest value an error line shows, in characters; a longer one ends in "...".
inline constexpr uint16_t kLongestShownValue = 128;
// Outside text as an error line on DOS's console shows it: control characters as \n, \t or \xHH
// (DOS's console and ANSI.SYS would act on them), cut to kLongestShownValue. A backslash stays
// itself: DOS's paths are made of them.
void AddShown(run::TextOut& line, const char* text, uint16_t length);

}  // namespace beeldorama::dos
