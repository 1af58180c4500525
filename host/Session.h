// One run of the program on an emulated PC, to its end.
#pragma once

#include <functional>
#include <string>

#include "pc/EmulatedPc.h"
#include "platform/DisplayClass.h"

namespace beeldorama::host {

struct RunResult {
  int Status;
  std::string Message;  // for standard error; empty when there is none
};

// Told the display the program found, before anything is drawn.
using DisplayFound = std::function<void(const Display& display)>;

RunResult RunProgramOn(pc::EmulatedPc& pc, const DisplayFound& displayFound = {});

}  // namespace beeldorama::host
