// The text console: colours, cursor placement, and the wrap and scroll rules of WriteText.
#include <gtest/gtest.h>

#include "tests/harness/TestMachine.h"

namespace beeldorama {
namespace {

using testing::ScreenText;
using testing::TestPlatform;

using testing::FailureRecorder;

class ConsoleTest : public ::testing::Test {
protected:
  void SetUp() override {
    rig.Services->Failures.Install(&recorder);
    display.SetScreenMode(0);
    display.ClearScreen();
  }
  // Row r (from 1) of the screen, without trailing blanks.
  std::string Row(int row) {
    std::string text = ScreenText(rig.Pc)[static_cast<size_t>(row - 1)];
    return text.substr(0, text.find_last_not_of(' ') + 1);
  }

  TestPlatform rig{"vga"};
  DisplayService& display = rig.Services->Display;
  FailureRecorder recorder;
};

TEST_F(ConsoleTest, TextColoursMakeTheAttributeOrAreRefused) {
  struct Case {
    int16_t Foreground, Background;
    uint8_t Attribute;
  };
  for (const Case& test : {
           Case{ 7,  0, 0x07},
           Case{15,  1, 0x1F},
           Case{ 0,  7, 0x70},
           Case{16,  0, 0x80},
           Case{31, 15, 0xFF},
           Case{15,  8, 0x0F},
           Case{ 4, 14, 0x64}
  }) {
    display.SetTextColours(test.Foreground, test.Background);
    EXPECT_EQ(display.TextAttribute(), test.Attribute) << test.Foreground << " on " << test.Background;
  }
  for (auto [foreground, background] : {
           std::pair{32,  0},
           std::pair{-1,  0},
           std::pair{ 0, 16},
           std::pair{ 0, -1}
  }) {
    display.SetTextColours(static_cast<int16_t>(foreground), static_cast<int16_t>(background));
    EXPECT_EQ(display.TextAttribute(), 0x64);  // unchanged
  }
  EXPECT_EQ(recorder.Codes, (std::vector<ErrorCode>{5, 5, 5, 5}));
}

TEST_F(ConsoleTest, PlaceCursorStaysInTheGridAndHidesTheCursor) {
  display.PlaceCursor(25, 80);
  EXPECT_TRUE(recorder.Codes.empty());
  EXPECT_FALSE(rig.Pc.CursorVisible());
  for (auto [row, column] : {
           std::pair{ 0,  1},
           std::pair{26,  1},
           std::pair{ 1,  0},
           std::pair{ 1, 81}
  }) {
    display.PlaceCursor(static_cast<int16_t>(row), static_cast<int16_t>(column));
  }
  EXPECT_EQ(recorder.Codes.size(), 4u);
  EXPECT_EQ(display.CursorRow(), 25);
  // 30 rows in the 640 x 480 modes.
  display.SetScreenMode(12);
  display.PlaceCursor(30, 80);
  EXPECT_EQ(recorder.Codes.size(), 4u);
}

TEST_F(ConsoleTest, TextThatDoesNotFitTheRestOfItsRowStartsOnTheNext) {
  display.PlaceCursor(3, 75);
  display.WriteText("abcdefgh");  // fits a row, not the rest of this one
  EXPECT_EQ(Row(3), "");
  EXPECT_EQ(Row(4), "abcdefgh");
  EXPECT_EQ(display.CursorRow(), 4);
  EXPECT_EQ(display.CursorColumn(), 9);
}

TEST_F(ConsoleTest, LongTextGoesOnAtColumnOneOfTheNextRow) {
  display.PlaceCursor(2, 41);
  const Text line = rig.Services->Strings.RepeatCharacter(100, 'x');
  display.WriteText(line);
  EXPECT_EQ(Row(2), std::string(40, ' ') + std::string(40, 'x'));
  EXPECT_EQ(Row(3), std::string(60, 'x'));
}

TEST_F(ConsoleTest, AFullLastColumnMovesOnWithoutScrolling) {
  display.PlaceCursor(24, 1);
  display.WriteText(rig.Services->Strings.RepeatCharacter(80, '-'));
  display.PlaceCursor(1, 1);
  display.WriteText("top");
  EXPECT_EQ(Row(1), "top");  // no scroll happened
  EXPECT_EQ(Row(24), std::string(80, '-'));

  // The wrap waits for output: only the next byte scrolls rows 1 to 24.
  display.PlaceCursor(24, 80);
  display.WriteText("A");
  EXPECT_EQ(Row(1), "top");
  display.WriteText("B");
  EXPECT_EQ(Row(1), "");
  EXPECT_EQ(Row(23), std::string(79, '-') + "A");
  EXPECT_EQ(Row(24), "B");
  EXPECT_EQ(display.CursorRow(), 24);
  // Two bytes do not fit the one column left, so they start on a fresh row.
  display.PlaceCursor(10, 80);
  display.WriteText("CD");
  EXPECT_EQ(Row(11), "CD");
}

TEST_F(ConsoleTest, EndLineScrollsRowsOneToTwentyFourOnly) {
  display.PlaceCursor(1, 1);
  display.WriteText("first");
  display.PlaceCursor(25, 1);
  display.WriteText("bottom");
  display.PlaceCursor(23, 1);
  display.EndLine();  // 23 -> 24, no scroll
  EXPECT_EQ(display.CursorRow(), 24);
  EXPECT_EQ(Row(1), "first");
  display.EndLine();  // below 24: scroll
  EXPECT_EQ(display.CursorRow(), 24);
  EXPECT_EQ(Row(1), "");
  EXPECT_EQ(Row(25), "bottom");  // the bottom row is outside the scrolled rows

  display.PlaceCursor(2, 1);
  display.WriteText("second");
  display.PlaceCursor(25, 10);
  display.EndLine();  // from row 25 it lands on 24 after a scroll
  EXPECT_EQ(display.CursorRow(), 24);
  EXPECT_EQ(display.CursorColumn(), 1);
  EXPECT_EQ(Row(1), "second");
  EXPECT_EQ(Row(25), "bottom");
}

TEST_F(ConsoleTest, ScrolledRowIsBlankInTheTextColours) {
  display.SetTextColours(15, 1);
  display.PlaceCursor(24, 1);
  display.EndLine();
  EXPECT_EQ(rig.Pc.Cell(23, 0).Attribute, 0x1F);
  EXPECT_EQ(rig.Pc.Cell(23, 0).Character, ' ');
}

TEST_F(ConsoleTest, ClearScreenBlanksEveryCellInTheTextColours) {
  display.WriteText("x");
  display.SetTextColours(0, 7);
  display.ClearScreen();
  for (const auto& cell : rig.Pc.Cells()) {
    ASSERT_EQ(cell.Character, ' ');
    ASSERT_EQ(cell.Attribute, 0x70);
  }
  EXPECT_EQ(display.CursorRow(), 1);
  EXPECT_EQ(display.CursorColumn(), 1);
}

TEST_F(ConsoleTest, GraphicsTextUsesTheDrawingColourOnBlack) {
  display.SetScreenMode(12);
  display.SetTextColours(1, 4);  // no effect on graphics text
  display.PlaceCursor(2, 1);
  display.WriteText({"\xDB"});  // a full block: every dot of the cell set
  for (int y = 16; y < 32; ++y)
    for (int x = 0; x < 8; ++x) ASSERT_EQ(rig.Pc.ReadPixel(static_cast<uint16_t>(x), static_cast<uint16_t>(y)), 15);
  EXPECT_EQ(rig.Pc.ReadPixel(8, 16), 0);
  EXPECT_EQ(rig.Pc.ReadPixel(0, 15), 0);
}

}  // namespace
}  // namespace beeldorama
