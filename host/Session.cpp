#include "host/Session.h"

#include <memory>

#include "app/ProgramFlow.h"

namespace beeldorama::host {

RunResult RunProgramOn(pc::EmulatedPc& pc) {
  try {
    // The services hold the fill's work area: too large for the stack of a test thread.
    auto platform = std::make_unique<Platform>(pc);
    auto state = std::make_unique<ProgramState>(*platform);
    RunProgram(*state);
  } catch (const pc::MachineStopped& stopped) {
    return {stopped.Status, stopped.Message};
  }
}

}  // namespace beeldorama::host
