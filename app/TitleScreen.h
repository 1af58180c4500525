// The framed name between two shaded bands, shown once before the first probe.
#pragma once

#include "platform/Platform.h"

namespace beeldorama {

void TitleScreen(Platform& platform);

}  // namespace beeldorama
