// How each attribute of the text mode in force looks: the colours the picture of the screen
// gives its dots and its background, and whether it blinks or is underlined.
#pragma once

#include "host/screen/Picture.h"
#include "host/terminal/TextRenderer.h"
#include "pc/EmulatedPc.h"

namespace beeldorama::host {

LookTable TextLooks(const pc::EmulatedPc& pc, MonitorTint tint);

}  // namespace beeldorama::host
