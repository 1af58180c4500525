// The order of everything from start to end: title, the main cycle and its key loop, the exit.
#pragma once

#include "app/ProgramState.h"

namespace beeldorama {

[[noreturn]] void RunProgram(ProgramState& state);
[[noreturn]] void MainCycle(ProgramState& state);
// Returns, to the start of the main cycle, after SelectionDispatch.
void MainKeyLoop(ProgramState& state);
void SelectionDispatch(ProgramState& state);
[[noreturn]] void ProgramExit(Platform& platform);

}  // namespace beeldorama
