// The services the program calls, built on one machine.
#pragma once

#include "platform/DisplayClass.h"
#include "platform/DisplayService.h"
#include "platform/FailureReporter.h"
#include "platform/KeyboardService.h"
#include "platform/Machine.h"
#include "platform/SpeakerService.h"
#include "platform/StringHelpers.h"

namespace beeldorama {

class Platform {
public:
  // Reads HERC, VGA and CGASNOWCHK and detects the display, once.
  explicit Platform(Machine& machine);

  // Plays out the queued tones, puts back the start-up cursor and screen mode, exit status 0.
  [[noreturn]] void EndProgram();

  Machine& Hardware;
  FailureReporter Failures;
  DisplayService Display;
  KeyboardService Keyboard;
  SpeakerService Speaker;
  StringHelpers Strings;

private:
  PcVideoMode startMode_;
  uint16_t startCursorShape_;
};

}  // namespace beeldorama
