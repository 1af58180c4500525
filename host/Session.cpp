#include "host/Session.h"

#include <memory>

#include "app/ProgramFlow.h"

namespace beeldorama::host {

RunResult RunProgramOn(pc::EmulatedPc& pc, const DisplayFound& displayFound) {
  try {
    // The services hold the fill's work area: too large for the stack of a test thread.
    auto platform = std::make_unique<Platform>(pc);
    if (displayFound) displayFound(platform->Display.DisplayInfo());
    auto state = std::make_unique<ProgramState>(*platform);
    RunProgram(*state);
  } catch (const pc::MachineStopped& stopped) {
    return {stopped.Status, stopped.Message};
  }
}

}  // namespace beeldorama::host
