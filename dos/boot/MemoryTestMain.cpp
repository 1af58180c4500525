// GEHEUGEN.BIN: the video memory test booted from the floppy, started by the booted Beeldorama
// when BEELD.CFG asks (MemoryTestStart.cpp) as the boot sector starts it. BootStart.S calls
// BootMain once the segments are set up.
#include "dos/boot/BootFloppy.h"
#include "dos/session/MemoryTestRun.h"

extern "C" [[noreturn]] void BootMain() {
  using namespace beeldorama;
  static dos::DosMachine machine;
  boot::StartFromFloppy(machine);
  boot::SettingsAccepted();
  dos::RunMemoryTestOnThePc(machine);
}
