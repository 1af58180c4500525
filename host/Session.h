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

// One run of the video memory test instead of the program, with its result as text; with
// waitForKey its result screen waits for a key.
RunResult RunMemoryTestOn(pc::EmulatedPc& pc, bool waitForKey, std::string& resultText);

// The name of the memory test's result file in a recording run's folder.
inline constexpr const char* kMemoryTestResultFile = "geheugen.txt";

}  // namespace beeldorama::host
