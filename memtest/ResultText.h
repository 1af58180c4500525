// The memory test's result in Dutch, a line for each plane or page, and for each fault what it
// means for the repair: one data bit of one plane over its whole range is one memory chip.
#pragma once

#include "memtest/TestRecord.h"
#include "run/TextBuffer.h"

namespace beeldorama::memtest {

// What the test found, for the exit status.
enum class Verdict : uint8_t { Sound, Faulty, Stopped };

Verdict JudgeRecord(const TestRecord& record);

// Lines ending in '\n', each at most 78 characters.
void WriteResult(const TestRecord& record, run::TextOut& out);

}  // namespace beeldorama::memtest
