// Each graphics test screen, opened by its key in a headless run, read back from its PNG.
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "tests/harness/CaseNames.h"
#include "tests/harness/PngReader.h"
#include "tests/harness/TestMachine.h"

namespace beeldorama {
namespace {

struct ScreenCase {
  const char* Adapter;
  const char* Key;
  int Width, Height;
  int FrameTop;
  uint8_t LineColour;
  std::set<uint8_t> Values;  // every pixel value the screen shows
};

void PrintTo(const ScreenCase& test, std::ostream* out) { *out << test.Adapter << " key " << test.Key; }

class PatternPictureTest : public ::testing::TestWithParam<ScreenCase> {};

std::set<uint8_t> Range(int first, int last) {
  std::set<uint8_t> values;
  for (int value = first; value <= last; ++value) values.insert(static_cast<uint8_t>(value));
  return values;
}

TEST_P(PatternPictureTest, ShowsFrameFanAndFills) {
  const ScreenCase& test = GetParam();
  const auto run = testing::RunHeadless(test.Adapter, std::string("x ") + test.Key + " x Esc");
  ASSERT_EQ(run.Status, 0);
  std::string error;
  const auto png = testing::ReadPalettePng(run.Folder / "003.png", error);
  ASSERT_TRUE(png) << error;
  ASSERT_EQ(png->Width, test.Width);
  ASSERT_EQ(png->Height, test.Height);

  // The frame on the outermost columns and the bottom row, its top edge below the title.
  for (int y = test.FrameTop; y < test.Height; ++y) {
    ASSERT_EQ(png->At(0, y), test.LineColour) << "left edge, row " << y;
    ASSERT_EQ(png->At(test.Width - 1, y), test.LineColour) << "right edge, row " << y;
  }
  for (int x = 0; x < test.Width; ++x)
    ASSERT_EQ(png->At(x, test.Height - 1), test.LineColour) << "bottom, column " << x;

  std::set<uint8_t> values(png->Indices.begin(), png->Indices.end());
  EXPECT_EQ(values, test.Values);

  // Above the frame only the title's text rows hold anything.
  int titleDots = 0;
  for (int y = 0; y < test.FrameTop; ++y)
    for (int x = 0; x < test.Width; ++x)
      if (png->At(x, y) != 0) {
        ++titleDots;
        EXPECT_GE(y, test.FrameTop / 4) << x << "," << y;
      }
  EXPECT_GT(titleDots, 100);
}

INSTANTIATE_TEST_SUITE_P(Screens, PatternPictureTest,
                         ::testing::Values(ScreenCase{"cga", "1", 320, 200, 26, 3, Range(0, 3)},
                                           ScreenCase{"cga", "2", 640, 200, 26, 1, Range(0, 1)},
                                           ScreenCase{"hercules", "3", 720, 348, 45, 1, Range(0, 1)},
                                           ScreenCase{"ega", "4", 320, 200, 26, 15, Range(0, 15)},
                                           ScreenCase{"ega", "5", 640, 200, 26, 15, Range(0, 15)},
                                           ScreenCase{"ega", "6", 640, 350, 46, 15, Range(0, 15)},
                                           ScreenCase{"ega64", "6", 640, 350, 46, 3, Range(0, 3)},
                                           ScreenCase{"ega-mono", "7", 640, 350, 46, 3, Range(0, 3)},
                                           ScreenCase{"vga-mono", "7", 640, 350, 46, 3, Range(0, 3)},
                                           ScreenCase{"mcga", "8", 640, 480, 62, 1, Range(0, 1)},
                                           ScreenCase{"vga", "1", 320, 200, 26, 3, Range(0, 3)},
                                           ScreenCase{"vga", "8", 640, 480, 62, 1, Range(0, 1)},
                                           ScreenCase{"vga", "9", 640, 480, 62, 15, Range(0, 15)}),
                         [](const ::testing::TestParamInfo<ScreenCase>& test) {
                           return testing::CaseName({test.param.Adapter, "key", test.param.Key});
                         });

}  // namespace
}  // namespace beeldorama
