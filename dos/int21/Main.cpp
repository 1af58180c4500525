// BEELD.COM: the program on the PC it runs on. Start.S calls DosMain once the segments are set up.
#include "app/ProgramFlow.h"
#include "app/ProgramState.h"
#include "dos/DosMachine.h"
#include "dos/Session.h"

extern "C" [[noreturn]] void DosMain() {
  using namespace beeldorama;
  // Static, not on the stack: the services hold the fill's work area.
  static dos::DosMachine machine;
  static dos::Session session(machine);
  session.ReadSettings();
  if (session.Active()) machine.SetObserver(&session);
  machine.HookBreaks();
  static Platform platform(machine);
  session.SetDisplay(platform.Display.DisplayInfo().Class);
  static ProgramState state(platform);
  RunProgram(state);
  // RunProgram ends the program itself; should it return, the end is the normal one.
  platform.EndProgram();
}
