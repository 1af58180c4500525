// What the terminfo database says of a terminal type: the bytes of its keys and its colours.
#pragma once

#include <string>
#include <vector>

#include "host/terminal/KeyDecoder.h"

namespace beeldorama::host {

struct TerminfoFacts {
  std::vector<KeySequence> Keys;
  int Colours = 0;  // 0 when unknown
};

// Empty facts when the type has no entry.
TerminfoFacts ReadTerminfo(const std::string& terminalType);

}  // namespace beeldorama::host
