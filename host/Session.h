// One run of the program on an emulated PC, to its end.
#pragma once

#include <string>

#include "pc/EmulatedPc.h"

namespace beeldorama::host {

struct RunResult {
  int Status;
  std::string Message;  // for standard error; empty when there is none
};

RunResult RunProgramOn(pc::EmulatedPc& pc);

}  // namespace beeldorama::host
