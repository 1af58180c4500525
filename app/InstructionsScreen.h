// The help screen behind F1; only Esc leaves it.
#pragma once

#include "app/ProgramState.h"

namespace beeldorama {

// Returns when Esc is read, with Selection at -1.
void InstructionsScreen(ProgramState& state);

}  // namespace beeldorama
