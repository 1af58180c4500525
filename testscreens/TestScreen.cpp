#include "testscreens/TestScreen.h"

#include "testscreens/GraphicsTestPattern.h"

namespace beeldorama {
namespace {

constexpr uint8_t kHorizontalLine = 196;  // code page 437 "─"

}  // namespace

void TestScreen(Platform& platform, ModeCatalogue& catalogue, int16_t selection) {
  const int16_t* offered = catalogue.Offered(selection);
  const int16_t mode = offered != nullptr ? *offered : 0;
  platform.Display.SetScreenMode(mode);
  // Decided by the mode number, not by whether the switch worked.
  if (mode > 0)
    GraphicsTestPattern(platform, catalogue, mode);
  else
    TextColourTest(platform, catalogue, mode);
  TestScreenExit(platform);
}

void TextColourTest(Platform& platform, ModeCatalogue& catalogue, int16_t mode) {
  DisplayService& display = platform.Display;
  display.SetTextColours(7, 0);
  display.ClearScreen();
  display.PlaceCursor(2, 1);
  if (const ModeEntry* entry = catalogue.Entry(mode)) display.WriteText(entry->Description);
  display.SetTextColours(7, 0);
  display.PlaceCursor(4, 1);
  display.WriteText(platform.Strings.RepeatCharacter(80, kHorizontalLine));

  for (int16_t k = 0; k <= 15; ++k) {
    const int16_t row = static_cast<int16_t>(6 + k);
    display.PlaceCursor(row, 1);
    display.SetTextColours(k, 0);
    display.WriteText(platform.Strings.FormatNumber("Tekst mode voorgrondkleur ## ", k));
    display.PlaceCursor(row, 40);
    display.SetTextColours(15, k);
    display.WriteText(platform.Strings.FormatNumber("Tekst mode achtergrondkleur ## ", k));
  }
}

void TestScreenExit(Platform& platform) {
  // An extended key is read whole, so none of it reaches the main key loop.
  while (platform.Keyboard.ReadPendingKey().Empty()) {
  }
  platform.Display.SetScreenMode(0);
  platform.Display.SetTextColours(7, 0);
  platform.Display.ClearScreen();
}

}  // namespace beeldorama
