#include "testscreens/GraphicsTestPattern.h"

namespace beeldorama {
namespace {

struct FillPass {
  // The seed for loop value I is (XFromI * I + XOffset, YFromI * I + YOffset).
  int16_t XFromI, XOffset, YFromI, YOffset;
};

// Along the left, top, right and bottom side, 20 units inside the frame.
constexpr FillPass kFillPasses[] = {
    { 0, -980,  1,  100},
    { 1,  100,  0,  980},
    { 0,  980, -1, -100},
    {-1, -100,  0, -980},
};

// The seeds for I = -950, -750, ..., 950 of each pass.
constexpr int16_t kFillsAPass = 10;

LogicalPoint Point(int32_t x, int32_t y) { return {static_cast<float>(x), static_cast<float>(y)}; }

TextView Title(const ModeCatalogue& catalogue, int16_t mode) {
  // The 40-column modes have a shorter name of their own.
  if (mode == 1) return "CGA grafisch kleur 320 x 200 punten";
  if (mode == 7) return "EGA grafisch kleur 320 x 200 punten";
  return catalogue.ModeTable[mode].Description;
}

}  // namespace

void DrawPatternLines(Platform& platform, const ModeCatalogue& catalogue, int16_t mode) {
  DisplayService& display = platform.Display;
  display.SetLogicalWindow(Point(1000, 1300), Point(-1000, -1000));
  display.PlaceCursor(2, 1);
  display.WriteText(Title(catalogue, mode));

  display.DrawLine(Point(-1000, -1000), Point(-1000, 1000));
  display.DrawLine(Point(-1000, 1000), Point(1000, 1000));
  display.DrawLine(Point(1000, 1000), Point(1000, -1000));
  display.DrawLine(Point(1000, -1000), Point(-1000, -1000));

  for (int16_t i = -1000; i <= 1000; i = static_cast<int16_t>(i + 100)) {
    display.DrawLine(Point(1000, i), Point(-1000, -i));
    display.DrawLine(Point(i, -1000), Point(-i, 1000));
  }
}

LogicalPoint FillSeed(int16_t fill) {
  const int16_t i = static_cast<int16_t>(-950 + 200 * (fill % kFillsAPass));
  // Walked rather than indexed: a computed offset into this table does not assemble for 16 bits.
  int16_t side = static_cast<int16_t>(fill / kFillsAPass);
  for (const FillPass& pass : kFillPasses)
    if (side-- == 0) return Point(pass.XFromI * i + pass.XOffset, pass.YFromI * i + pass.YOffset);
  return Point(0, 0);
}

void GraphicsTestPattern(Platform& platform, ModeCatalogue& catalogue, int16_t mode) {
  const ModeEntry* entry = catalogue.Entry(mode);
  if (entry == nullptr) return;
  DrawPatternLines(platform, catalogue, mode);

  const int16_t highest = entry->HighestColour;
  int16_t cycleColour = 1;
  for (int16_t fill = 0; fill < kPatternFills; ++fill) {
    if (++cycleColour > highest) cycleColour = 1;
    platform.Display.FloodFill(FillSeed(fill), cycleColour, highest);
  }
}

}  // namespace beeldorama
