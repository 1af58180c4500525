// GEHEUGEN.COM: the video memory test, a program of its own beside BEELD.COM, on the PC it runs
// on. Start.S calls DosMain once the segments are set up.
#include "dos/session/MemoryTestRun.h"

extern "C" [[noreturn]] void DosMain() {
  static beeldorama::dos::DosMachine machine;
  beeldorama::dos::RunMemoryTestOnThePc(machine);
}
