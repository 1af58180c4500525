// The list of the ten offered modes with their verdicts, between the header and footer bars.
#pragma once

#include "catalogue/ModeCatalogue.h"
#include "platform/Platform.h"

namespace beeldorama {

void MainScreen(Platform& platform, ModeCatalogue& catalogue);

}  // namespace beeldorama
