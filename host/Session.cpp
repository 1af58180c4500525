#include "host/Session.h"

#include <memory>

#include "app/ProgramFlow.h"
#include "memtest/MemoryTest.h"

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

RunResult RunMemoryTestOn(pc::EmulatedPc& pc, bool waitForKey, std::string& resultText) {
  auto record = std::make_unique<memtest::TestRecord>();
  auto text = std::make_unique<run::TextBuffer<4096>>();
  try {
    const uint8_t status = memtest::RunMemoryTest(
        pc, pc, *record, *text, waitForKey ? memtest::ResultScreen::ShownUntilKey : memtest::ResultScreen::Shown);
    resultText = text->Text();
    return {status, ""};
  } catch (const pc::MachineStopped& stopped) {
    resultText = text->Text();
    return {stopped.Status, stopped.Message};
  }
}

}  // namespace beeldorama::host
