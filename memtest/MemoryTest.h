// The memory test as a program of its own on any machine: the march, then its result on a
// clean text screen; Esc at any moment ends the march early.
#pragma once

#include "memtest/ResultText.h"
#include "memtest/TestRecord.h"
#include "memtest/VideoRam.h"
#include "platform/Machine.h"
#include "run/TextBuffer.h"

namespace beeldorama::memtest {

// Exit statuses of a run of the memory test.
inline constexpr uint8_t kSoundStatus = 0;
inline constexpr uint8_t kFaultyStatus = 4;
inline constexpr uint8_t kStoppedStatus = 5;

uint8_t StatusFor(Verdict verdict);

// Where the result goes besides the text: onto the text screen the test left, then a key waited
// for; onto it only; or nowhere, for a machine that prints it as the program ends.
enum class ResultScreen : uint8_t { ShownUntilKey, Shown, Printed };

// Runs the test, writes its result into result and returns the exit status.
uint8_t RunMemoryTest(Machine& machine, VideoRam& ram, TestRecord& record, run::TextOut& result, ResultScreen screen);

}  // namespace beeldorama::memtest
