// The short beep that answers a key a screen does not take; the main list and the instructions share it.
#pragma once

#include "platform/Platform.h"

namespace beeldorama {

void RefusalBeep(Platform& platform);

}  // namespace beeldorama
