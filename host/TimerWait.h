// Waiting on real time for the emulated timer, so a program that polls it does not spin a core.
#pragma once

#include "pc/EmulatedPc.h"

namespace beeldorama::host {

// Sleeps until the timer's next interrupt while a tone sounds; returns at once otherwise.
void SleepUntilTimerDue(pc::EmulatedPc& pc);

}  // namespace beeldorama::host
