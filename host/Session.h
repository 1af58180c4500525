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

// One run of the video memory test instead of the program, with its result as text; with
// waitForKey its result screen waits for a key.
RunResult RunMemoryTestOn(pc::EmulatedPc& pc, bool waitForKey, std::string& resultText);

// The name of the memory test's result file in a recording run's folder.
inline constexpr const char* kMemoryTestResultFile = "geheugen.txt";

}  // namespace beeldorama::host
