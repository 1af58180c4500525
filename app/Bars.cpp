#include "app/Bars.h"

#include "app/CreditNotice.h"

namespace beeldorama {
namespace {

// Column 80 is left alone: writing it would wrap the cursor onto the next row.
constexpr int16_t kBarWidth = 79;

}  // namespace

void DrawBars(Platform& platform, TextView footer) {
  DisplayService& display = platform.Display;
  display.SetTextColours(0, 7);
  const Text bar = platform.Strings.RepeatCharacter(kBarWidth, ' ');
  display.PlaceCursor(1, 1);
  display.WriteText(bar);
  display.PlaceCursor(1, 2);
  display.WriteText("Beeldorama");
  display.PlaceCursor(1, 56);
  display.WriteText(kCreditNotice);
  display.PlaceCursor(23, 1);
  display.WriteText(bar);
  display.PlaceCursor(23, 2);
  display.WriteText(footer);
}

}  // namespace beeldorama
