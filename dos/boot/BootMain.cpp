// The program booted from its floppy: the same program and PC machine as BEELD.COM, with the
// floppy's services instead of DOS's. BootStart.S calls BootMain once the segments are set up.
#include "app/ProgramFlow.h"
#include "app/ProgramState.h"
#include "dos/DosMachine.h"
#include "dos/Session.h"
#include "dos/boot/BootFloppy.h"

extern "C" [[noreturn]] void BootMain() {
  using namespace beeldorama;
  // Static, not on the stack: the services hold the fill's work area.
  static dos::DosMachine machine;
  boot::StartFromFloppy(machine);
  static dos::Session session(machine);
  session.ReadSettings();
  boot::SettingsAccepted();
  if (session.Active()) machine.SetObserver(&session);
  machine.HookBreaks();
  static Platform platform(machine);
  session.SetDisplay(platform.Display.DisplayInfo().Class);
  static ProgramState state(platform);
  RunProgram(state);
  platform.EndProgram();
}
