#include "dos/session/ProgramRun.h"

#include "app/ProgramFlow.h"
#include "app/ProgramState.h"

namespace beeldorama::dos {

void RunOnThePc(DosMachine& machine, Session& session) {
  if (session.Active()) machine.SetObserver(&session);
  machine.HookBreaks();
  // Static, not on the stack: the services hold the fill's work area.
  static Platform platform(machine);
  session.SetDisplay(platform.Display.DisplayInfo().Class);
  static ProgramState state(platform);
  RunProgram(state);
  // RunProgram ends the program itself; should it return, the end is the normal one.
  platform.EndProgram();
}

}  // namespace beeldorama::dos
