// What a real PC's ROMs and processor say of it, for the run's description: the video BIOS at
// C000h, the system BIOS's date and model byte, and the processor's class.
#pragma once

#include "run/RunDescription.h"

namespace beeldorama::dos {

void ReadRealPcFacts(run::RealPcFacts& facts);

}  // namespace beeldorama::dos
