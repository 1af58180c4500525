// The program booted from its floppy: the same program and PC machine as BEELD.COM, with the
// floppy's services instead of DOS's. BootStart.S calls BootMain once the segments are set up.
#include "dos/boot/BootFloppy.h"
#include "dos/boot/MemoryTestStart.h"
#include "dos/session/ProgramRun.h"

extern "C" [[noreturn]] void BootMain() {
  using namespace beeldorama;
  // Static, not on the stack, as the rest of the program's state.
  static dos::DosMachine machine;
  boot::StartFromFloppy(machine);
  boot::StartMemoryTestIfAsked(machine);
  static dos::Session session(machine);
  session.ReadSettings();
  boot::SettingsAccepted();
  dos::RunOnThePc(machine, session);
}
