// BEELD.COM: the program on the PC it runs on. Start.S calls DosMain once the segments are set up.
#include "dos/session/ProgramRun.h"

extern "C" [[noreturn]] void DosMain() {
  using namespace beeldorama;
  // Static, not on the stack, as the rest of the program's state.
  static dos::DosMachine machine;
  static dos::Session session(machine);
  session.ReadSettings();
  dos::RunOnThePc(machine, session);
}
