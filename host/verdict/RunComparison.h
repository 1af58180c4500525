// A real PC's run against the emulated PC's run of the same keys on the reference adapter,
// screen by screen and beep by beep, each difference sorted for a repairer: equal; harmless (text
// drawn in a graphics mode by the card's own BIOS font); a mode the card's BIOS refused or took
// unlike the reference; wrong cells or pixels, told by plane, data bit and address; screens
// missing or extra.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "host/verdict/RecordedRun.h"

namespace beeldorama::host {

enum class ScreenOutcome { Equal, Harmless, ModeRefused, Wrong, Missing, Extra };

// Wrong pixels that share a plane and a data bit of the card's memory.
struct BitFault {
  int Plane = 0;    // the memory plane, or 0 where the mode has one
  int DataBit = 0;  // in the byte, 7 the leftmost pixel's
  int Pixels = 0;
  int StuckAt = -1;                            // the value the real card's bit always had, -1 when it varied
  uint32_t FirstAddress = 0, LastAddress = 0;  // offsets in the mode's video segment
};

struct ScreenJudgement {
  ScreenOutcome Outcome = ScreenOutcome::Equal;
  const RecordedScreen* Real = nullptr;       // null when missing
  const RecordedScreen* Reference = nullptr;  // null when extra
  std::string Line;                           // what it is, in Dutch, without the screen's number
  // Graphics: one mark a pixel, 0 the same, 1 a harmless glyph difference, 2 wrong.
  std::vector<uint8_t> Marks;
  // Text: the cells that differ, as row * columns + column.
  std::vector<int> Cells;
  int MinX = 0, MinY = 0, MaxX = -1, MaxY = -1;  // around what differs; empty when MaxX < MinX
  std::vector<BitFault> Faults;
};

struct RunJudgement {
  std::vector<ScreenJudgement> Screens;
  std::vector<std::string> ToneLines;  // what differs in the beeps
  bool AllGood() const;                // equal or harmless everywhere
};

RunJudgement CompareRuns(const RecordedRun& real, const RecordedRun& reference);

// A share of the screen as people write it here: 3,1%.
std::string DutchPercent(double share);

}  // namespace beeldorama::host
