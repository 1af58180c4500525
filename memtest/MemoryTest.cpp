/*
 * Runs the march, turns its record into text and an exit status, and shows the text if asked. The
 * march must come first, as both the text and the verdict are drawn from the record it fills.
 */
#include "memtest/MemoryTest.h"

#include "memtest/MarchTest.h"

namespace beeldorama::memtest {
namespace {

constexpr uint8_t kResultAttribute = 0x07;
constexpr uint8_t kScreenRows = 25;
constexpr uint8_t kScreenColumns = 80;
constexpr char kKeyPrompt[] = "Druk op een toets.";

void WriteText(Machine& machine, uint8_t row, const char* text, uint16_t length) {
  for (uint16_t column = 0; column < length && column < kScreenColumns; ++column)
    machine.WriteCell(row, static_cast<uint8_t>(column), {static_cast<uint8_t>(text[column]), kResultAttribute});
}

// The result's lines from the top; the last rows are kept for the prompt.
uint8_t ShowLines(Machine& machine, const char* text, uint8_t lastRow) {
  // Lines past lastRow are dropped. An empty line between two newlines takes a row, but a newline
  // at the very end adds none.
  uint8_t row = 0;
  const char* line = text;
  for (const char* at = text;; ++at) {
    if (*at != '\n' && *at != '\0') continue;
    if (at != line || *at == '\n') {
      if (row > lastRow) break;
      WriteText(machine, row++, line, static_cast<uint16_t>(at - line));
    }
    if (*at == '\0') break;
    line = at + 1;
  }
  return row;
}

}  // namespace

uint8_t StatusFor(Verdict verdict) {
  switch (verdict) {
    case Verdict::Sound:
      return kSoundStatus;
    case Verdict::Faulty:
      return kFaultyStatus;
    case Verdict::Stopped:
      return kStoppedStatus;
  }
  // Reached only by a value outside the enumeration, which counts as faulty.
  return kFaultyStatus;
}

uint8_t RunMemoryTest(Machine& machine, VideoRam& ram, TestRecord& record, run::TextOut& result, ResultScreen screen) {
  RunMarchTest(ram, record);
  WriteResult(record, result);
  const uint8_t status = StatusFor(JudgeRecord(record));
  if (screen == ResultScreen::Printed) return status;
  // Close set the text mode, which the BIOS clears.
  uint8_t row = ShowLines(machine, result.Text(), kScreenRows - 3);
  if (screen == ResultScreen::ShownUntilKey) {
    // Leaves a blank row before the prompt. A full result ends on row 22, so the prompt lands on
    // 24, the screen's last.
    ++row;
    WriteText(machine, row, kKeyPrompt, sizeof kKeyPrompt - 1);
    machine.SetCursorPosition(row, sizeof kKeyPrompt - 1);
    machine.ReadKeystroke();
  } else {
    machine.SetCursorPosition(row, 0);
  }
  return status;
}

}  // namespace beeldorama::memtest
