#include "app/TitleScreen.h"

#include "app/CreditNotice.h"

namespace beeldorama {
namespace {

constexpr uint8_t kShade = 178;  // code page 437 "▓"
constexpr int16_t kBandLength = 79;
constexpr int16_t kBoxColumn = 15;
constexpr int16_t kBoxInside = 49;

// Band line A has the shade in the odd columns, line B in the even ones.
Text BandLine(bool shadeInOddColumns) {
  Text line;
  for (int16_t column = 1; column <= kBandLength; ++column)
    line.Append((column % 2 == 1) == shadeInOddColumns ? kShade : ' ');
  return line;
}

void WriteBand(DisplayService& display, int16_t firstRow) {
  const Text lineA = BandLine(true);
  const Text lineB = BandLine(false);
  display.PlaceCursor(firstRow, 1);
  display.WriteText(lineA);
  display.PlaceCursor(static_cast<int16_t>(firstRow + 1), 1);
  display.WriteText(lineB);
  display.PlaceCursor(static_cast<int16_t>(firstRow + 2), 1);
  display.WriteText(lineA);
}

// A box line: the side characters with text set in from the left inside 49 places.
Text BoxLine(uint8_t left, uint8_t fill, uint8_t right, int16_t indent, TextView text) {
  Text line;
  line.Append(left);
  for (int16_t i = 0; i < indent; ++i) line.Append(fill);
  line.Append(text);
  while (line.Length() < kBoxInside + 1) line.Append(fill);
  line.Append(right);
  return line;
}

constexpr uint8_t kTopLeft = 201, kTopRight = 187, kBottomLeft = 200, kBottomRight = 188;
constexpr uint8_t kHorizontal = 205, kVertical = 186;

}  // namespace

void TitleScreen(Platform& platform) {
  DisplayService& display = platform.Display;
  display.SetTextColours(10, 0);
  display.ClearScreen();
  WriteBand(display, 2);

  const TextView credit = kCreditNotice;
  const TextView year = credit.Part(0, kCreditSplit);
  const TextView maker = credit.Part(kCreditSplit + 1, static_cast<int16_t>(credit.Length() - kCreditSplit - 1));
  const Text box[] = {
      BoxLine(kTopLeft, kHorizontal, kTopRight, 0, ""),
      BoxLine(kVertical, ' ', kVertical, 0, ""),
      BoxLine(kVertical, ' ', kVertical, 20, "BEELDORAMA"),
      BoxLine(kVertical, ' ', kVertical, 0, ""),
      BoxLine(kVertical, ' ', kVertical, 21, year),
      BoxLine(kVertical, ' ', kVertical, 18, maker),
      BoxLine(kVertical, ' ', kVertical, 0, ""),
      BoxLine(kVertical, ' ', kVertical, 10, "Druk op een willekeurige toets"),
      BoxLine(kVertical, ' ', kVertical, 0, ""),
      BoxLine(kBottomLeft, kHorizontal, kBottomRight, 0, ""),
  };
  display.SetTextColours(15, 1);
  int16_t row = 8;
  for (const Text& line : box) {
    display.PlaceCursor(row++, kBoxColumn);
    display.WriteText(line);
  }

  display.SetTextColours(10, 0);
  WriteBand(display, 21);
  display.SetTextColours(7, 0);

  // Keys pressed while the program loaded do not count.
  while (!platform.Keyboard.ReadPendingKey().Empty()) {
  }
  while (platform.Keyboard.ReadPendingKey().Empty()) {
  }
}

}  // namespace beeldorama
