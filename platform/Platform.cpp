#include "platform/Platform.h"

namespace beeldorama {

Platform::Platform(Machine& machine)
    : Hardware(machine),
      Failures(machine),
      Display(machine, Failures, DetectDisplay(machine, ReadDisplaySettings(machine))),
      Keyboard(machine),
      Speaker(machine, Failures),
      Strings(Failures),
      startMode_(machine.VideoMode()),
      startCursorShape_(machine.CursorShape()) {}

void Platform::EndProgram() {
  Speaker.WaitUntilPlayedOut();
  Speaker.Shutdown();
  if (Hardware.VideoMode() != startMode_ || Display.ModeNumber() != 0) Hardware.SetVideoMode(startMode_);
  Hardware.SetCursorShape(static_cast<uint8_t>(startCursorShape_ >> 8), static_cast<uint8_t>(startCursorShape_));
  Hardware.Terminate(0, nullptr);
  // Not every compiler carries noreturn through a virtual call.
  __builtin_unreachable();
}

}  // namespace beeldorama
