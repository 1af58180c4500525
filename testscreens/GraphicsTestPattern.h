// The graphics test screen: the mode's name, a frame, a fan of lines through the centre and
// forty flood fills in cycling colours.
#pragma once

#include "catalogue/ModeCatalogue.h"
#include "platform/Platform.h"

namespace beeldorama {

void GraphicsTestPattern(Platform& platform, ModeCatalogue& catalogue, int16_t mode);

}  // namespace beeldorama
