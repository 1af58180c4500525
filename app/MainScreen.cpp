#include "app/MainScreen.h"

#include "app/Bars.h"

namespace beeldorama {
namespace {

constexpr int16_t kFirstListRow = 8;
constexpr int16_t kNumberColumn = 9;
constexpr int16_t kDescriptionColumn = 12;
constexpr int16_t kVerdictColumn = 69;

}  // namespace

void MainScreen(Platform& platform, ModeCatalogue& catalogue) {
  DisplayService& display = platform.Display;
  display.SetTextColours(7, 0);
  display.ClearScreen();
  DrawBars(platform, "[F1] Instrukties      [0]-[9] Test scherm      [Esc] Einde programma");

  display.PlaceCursor(6, kNumberColumn);
  display.WriteText("Nr");
  display.PlaceCursor(6, kDescriptionColumn);
  display.WriteText("Omschrijving                                            ");
  display.PlaceCursor(6, kVerdictColumn);
  display.WriteText("J/N");

  for (int16_t k = 0; k < ModeCatalogue::kOfferedCount; ++k) {
    const int16_t row = static_cast<int16_t>(kFirstListRow + k);
    const ModeEntry* entry = catalogue.OfferedEntry(k);
    display.SetTextColours(15, 0);
    display.PlaceCursor(row, kNumberColumn);
    display.WriteText(platform.Strings.FormatNumber("#", k));
    display.WriteText(".");
    display.SetTextColours(7, 0);
    display.PlaceCursor(row, kDescriptionColumn);
    if (entry != nullptr) display.WriteText(entry->Description);
    display.PlaceCursor(row, kVerdictColumn);
    if (entry != nullptr && entry->ProbeResult == 0) {
      display.SetTextColours(15, 0);
      display.WriteText(" JA");
    } else {
      display.SetTextColours(7, 0);
      display.WriteText("nee");
    }
  }
}

}  // namespace beeldorama
