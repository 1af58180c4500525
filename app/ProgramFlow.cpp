#include "app/ProgramFlow.h"

#include "app/InstructionsScreen.h"
#include "app/Keys.h"
#include "app/MainScreen.h"
#include "app/RefusalBeep.h"
#include "app/TitleScreen.h"
#include "catalogue/RebuildCatalogue.h"
#include "testscreens/TestScreen.h"

namespace beeldorama {

void RunProgram(ProgramState& state) {
  state.Platform.Display.SetScreenMode(0);
  TitleScreen(state.Platform);
  MainCycle(state);
}

void MainCycle(ProgramState& state) {
  for (;;) {
    RebuildCatalogue(state.Platform, state.Catalogue, state.Trap);
    MainScreen(state.Platform, state.Catalogue);
    MainKeyLoop(state);
  }
}

void MainKeyLoop(ProgramState& state) {
  Platform& platform = state.Platform;
  for (;;) {
    const PendingKey key = platform.Keyboard.ReadPendingKey();
    if (CompareText(key, "0") >= 0 && CompareText(key, "9") <= 0) {
      state.Selection = static_cast<int16_t>(NumericValue(key));
      const ModeEntry* entry = state.Catalogue.OfferedEntry(state.Selection);
      if (entry != nullptr && entry->ProbeResult == 0) {
        SelectionDispatch(state);
        return;
      }
      RefusalBeep(platform);
    } else if (key == kEscKey) {
      ProgramExit(platform);
    } else if (key == kF1Key) {
      InstructionsScreen(state);
      SelectionDispatch(state);
      return;
    } else if (!key.Empty()) {
      RefusalBeep(platform);
    }
  }
}

void SelectionDispatch(ProgramState& state) {
  if (state.Selection >= 0) TestScreen(state.Platform, state.Catalogue, state.Selection);
}

void ProgramExit(Platform& platform) {
  platform.Display.SetScreenMode(0);
  platform.Display.SetTextColours(7, 0);
  platform.Display.ClearScreen();
  platform.EndProgram();
}

}  // namespace beeldorama
