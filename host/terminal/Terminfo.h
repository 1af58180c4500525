// What the terminfo database says of a terminal type: the bytes of its keys and its colours.
#pragma once

#include <string>
#include <vector>

#include "host/terminal/KeyDecoder.h"

namespace beeldorama::host {

struct TerminfoFacts {
  std::vector<KeySequence> Keys;
  int Colours = 0;  // 0 when unknown
  // The terminal moves its cursor by ESC [ row ; column H, as this front-end does: not so for a
  // dumb terminal, which cannot address it at all, nor for a VT52, which has a way of its own.
  bool AnsiCursor = true;
};

// Empty facts when the type has no entry, the ANSI cursor taken for granted.
TerminfoFacts ReadTerminfo(const std::string& terminalType);

}  // namespace beeldorama::host
