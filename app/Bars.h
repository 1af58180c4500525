// The grey header bar with the name and credit, and the grey footer bar with the key help.
#pragma once

#include "platform/Platform.h"

namespace beeldorama {

// In 0 on 7, and leaves those colours set.
void DrawBars(Platform& platform, TextView footer);

}  // namespace beeldorama
