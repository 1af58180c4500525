// What the terminal front-end sends: text screens as escape sequences (whole, then only the
// changes), the colours in each depth, the look of each attribute against the picture of the
// screen, and where a graphics picture goes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/screen/MonitorPalette.h"
#include "host/terminal/PictureRenderer.h"
#include "host/terminal/SextantPicture.h"
#include "host/terminal/TerminalColours.h"
#include "host/terminal/TextLooks.h"
#include "host/terminal/TextRenderer.h"
#include "tests/harness/TestMachine.h"

namespace beeldorama {
namespace {

using host::ColourDepth;
using host::TerminalSize;
using host::TextRenderer;
using host::TextScreen;

// The escape sequences expected below carry these channels in decimal: AAh appears as 170 and FFh
// as 255.
constexpr host::Rgb kGrey{0xAA, 0xAA, 0xAA};
constexpr host::Rgb kBlack{0, 0, 0};
constexpr host::Rgb kWhite{0xFF, 0xFF, 0xFF};
constexpr host::Rgb kBlue{0, 0, 0xAA};

// Every attribute grey on black, but 1Fh white on blue.
host::LookTable FixtureLooks() {
  host::LookTable looks;
  // Two looks are enough to tell a change of look from a run of cells that share one.
  looks.fill({kGrey, kBlack, false, false});
  looks[0x1F] = {kWhite, kBlue, false, false};
  return looks;
}

// These spell out the fixture's two looks in direct colour, so they must change with FixtureLooks.
// Each begins with 0, which rests the look on a full reset and not on what was in force before it.
const std::string kGreyOnBlack = "\x1b[0;38;2;170;170;170;48;2;0;0;0m";
const std::string kWhiteOnBlue = "\x1b[0;38;2;255;255;255;48;2;0;0;170m";

// The whole terminal black, as every whole screen begins.
std::string BlackScreen(TerminalSize size) {
  // This calls the function the renderer's output is compared with, so the tests that use it prove
  // where the black screen comes and not its bytes. Those are pinned in
  // TheWholeTerminalIsPaintedBlack.
  std::string out;
  host::AppendBlackScreen(out, size, ColourDepth::Direct);
  return out;
}

// Returns what this one call appended. What was sent earlier is remembered in the renderer, so the
// order of calls on one renderer is part of each test.
std::string Render(TextRenderer& renderer, const std::vector<CharacterCell>& cells, int columns, int cellWidth,
                   TerminalSize size, std::optional<std::pair<int, int>> cursor = std::nullopt) {
  std::string out;
  // The number of rows follows from the cells, which must therefore fill whole rows: 2000 cells at
  // 80 columns make 25.
  renderer.Render(TextScreen{columns, static_cast<int>(cells.size()) / columns, cellWidth, cells, cursor}, size, out);
  return out;
}

TEST(TerminalRender, AScreenIsDrawnWholeThenOnlyItsChanges) {
  TextRenderer renderer(FixtureLooks(), ColourDepth::Direct);
  std::vector<CharacterCell> cells = {
      { 'A', 0x07},
      { 'B', 0x07},
      {0xC4, 0x1F},
      { ' ', 0x1F}
  };
  // The margins are (6 - 2) / 2 = 2 columns and (4 - 2) / 2 = 1 row, so the first cell is at row
  // 2, column 3, counted from 1.
  const TerminalSize size{6, 4};
  // Centred: two columns of six, two rows of four.
  EXPECT_EQ(Render(renderer, cells, 2, 1, size),
            BlackScreen(size) + "\x1b[2;3H" + kGreyOnBlack + "AB\x1b[3;3H" + kWhiteOnBlue + "\xe2\x94\x80 \x1b[?25l");
  // Nothing changed, so nothing is sent, not even the hiding of the cursor again.
  EXPECT_EQ(Render(renderer, cells, 2, 1, size), "");

  // Cell 3 is the second row's second column, hence 3;4. The last look sent was white on blue, so
  // grey on black has to be sent before the x.
  cells[3] = {'x', 0x07};
  EXPECT_EQ(Render(renderer, cells, 2, 1, size), "\x1b[3;4H" + kGreyOnBlack + "x");
  // Two neighbours that change share one cursor move. Grey on black is still in force from the
  // previous call, so no colours are sent: the renderer remembers the look between calls.
  cells[0] = {'y', 0x07};
  cells[1] = {'z', 0x07};
  EXPECT_EQ(Render(renderer, cells, 2, 1, size), "\x1b[2;3Hyz");

  // After an invalidation, or in another size, all of it again.
  renderer.Invalidate();
  EXPECT_TRUE(Render(renderer, cells, 2, 1, size).starts_with(BlackScreen(size) + "\x1b[2;3H"));
  // Only the size differs from the call before, and that alone brings back the whole screen. At 2
  // x 2 there is no margin left, so it starts at 1;1.
  EXPECT_TRUE(Render(renderer, cells, 2, 1, {2, 2}).starts_with(BlackScreen({2, 2}) + "\x1b[1;1H"));
}

TEST(TerminalRender, AShownCursorIsPlacedAfterTheCells) {
  TextRenderer renderer(FixtureLooks(), ColourDepth::Direct);
  std::vector<CharacterCell> cells(4, {' ', 0x07});
  // The cursor is given as row and column from 0: {1, 0} becomes 2;1. Writing cells moves the
  // terminal's own cursor, so its final place has to be sent after them. The second row needs a
  // move but no colours, as its look is that of the first.
  EXPECT_EQ(Render(renderer, cells, 2, 1, {2, 2}, std::pair{1, 0}),
            BlackScreen({2, 2}) + "\x1b[1;1H" + kGreyOnBlack + "  \x1b[2;1H  \x1b[2;1H\x1b[?25h");
  // A cursor that is already visible is only moved; one that is no longer given is only hidden.
  EXPECT_EQ(Render(renderer, cells, 2, 1, {2, 2}, std::pair{1, 1}), "\x1b[2;2H");
  EXPECT_EQ(Render(renderer, cells, 2, 1, {2, 2}), "\x1b[?25l");
}

// With a cell width of 2 each character takes two terminal columns. A shape that reaches its
// cell's right edge has to go on in the second column, or horizontal lines and filled areas would
// show gaps; other characters get a space there.
TEST(TerminalRender, WideCellsCarryBlocksAndLinesIntoTheirRightHalf) {
  struct Case {
    uint8_t Code;
    const char* Shown;
  };
  // The right half follows the arm that points right, not the character's other lines: C7h, with a
  // double vertical, goes on single, and D1h, with a double horizontal, goes on double. The half
  // blocks DDh and DEh become one whole column and one blank one.
  const Case cases[] = {
      { 'A',     "A "},
      {0xDB, "██"},
      {0xB1, "▒▒"},
      {0xDC, "▄▄"},
      {0xDD,   "█ "},
      {0xDE,   " █"},
      {0xC4, "──"},
      {0xCD, "══"},
      {0xDA, "┌─"},
      {0xBF,   "┐ "},
      {0xC9, "╔═"},
      {0xBB,   "╗ "},
      {0xC7, "╟─"},
      {0xD1, "╤═"},
      {0xB3,   "│ "},
      {0xFF,     "  "},
      {0x00,     "  "},
  };
  for (const Case& test : cases) {
    // A new renderer for each case, since a used one would send only the difference from the
    // previous character.
    TextRenderer renderer(FixtureLooks(), ColourDepth::Direct);
    EXPECT_EQ(Render(renderer,
                     {
                         {test.Code, 0x07}
    },
                     1, 2, {2, 1}),
              BlackScreen({2, 1}) + "\x1b[1;1H" + kGreyOnBlack + test.Shown + "\x1b[?25l")
        << int(test.Code);
  }
}

TEST(TerminalRender, ATooSmallTerminalGetsANoticeInstead) {
  TextRenderer renderer(FixtureLooks(), ColourDepth::Direct);
  const std::vector<CharacterCell> cells(80 * 25, {'x', 0x07});
  // One column short is enough for the notice. It is 58 characters long, so in 79 columns it
  // starts at (79 - 58) / 2 + 1 = 11, and in 30 rows it stands on row 30 / 2 + 1 = 16.
  const std::string notice = Render(renderer, cells, 80, 1, {79, 30});
  EXPECT_EQ(notice, "\x1b[0m\x1b[2J\x1b[?25l\x1b[16;11HDe terminal is te klein: 80 x 25 tekens nodig, nu 79 x 30.");
  // The notice too is sent once, and again only when something about it changes, such as the size
  // in the next call.
  EXPECT_EQ(Render(renderer, cells, 80, 1, {79, 30}), "");
  // The notice is cut to the width; forty columns need eighty.
  EXPECT_EQ(Render(renderer, cells, 80, 1, {10, 24}), "\x1b[0m\x1b[2J\x1b[?25l\x1b[13;1HDe termina");
  // Forty columns in cells two wide need 80, so 79 is too few although it exceeds 40. Only the
  // size matters here, not what the cells hold.
  TextRenderer wide(FixtureLooks(), ColourDepth::Direct);
  EXPECT_NE(Render(wide, std::vector<CharacterCell>(40 * 25), 40, 2, {79, 25}).find("80 x 25 tekens nodig"),
            std::string::npos);
  // Large enough again: the grid, whole.
  const std::string grid = Render(renderer, cells, 80, 1, {80, 25});
  EXPECT_TRUE(grid.starts_with(BlackScreen({80, 25}) + "\x1b[1;1H"));
  EXPECT_EQ(grid.find("klein"), std::string::npos);
}

TEST(TerminalColours, EachDepthHasItsOwnParameters) {
  struct Case {
    host::Rgb Colour;
    bool Background;
    ColourDepth Depth;
    const char* Parameters;
  };
  // In 256 colours the cube starts at 16 with six levels a channel: AAh, 55h, 0 is nearest to
  // levels 3, 1, 0, and 16 + 3 * 36 + 1 * 6 = 130. The PC counts blue as 1 and red as 4 where ANSI
  // has them the other way round, so those two bits change places.
  const Case cases[] = {
      {{0xAA, 0x55, 0x00}, false,     ColourDepth::Direct, "38;2;170;85;0"},
      {{0xAA, 0x55, 0x00}, false, ColourDepth::Indexed256,      "38;5;130"},
      {{0xAA, 0x55, 0x00}, false,     ColourDepth::Ansi16,            "33"}, // PC 6, brown: ANSI 3
      {             kBlue, false,     ColourDepth::Ansi16,            "34"}, // PC 1: ANSI 4
      {{0x55, 0x55, 0xFF}, false,     ColourDepth::Ansi16,            "94"}, // PC 9: bright ANSI 4
      {{0xAA, 0x00, 0x00},  true,     ColourDepth::Ansi16,            "41"}, // PC 4: ANSI 1
      {{0x00, 0xAA, 0xAA},  true,     ColourDepth::Ansi16,            "46"}, // PC 3: ANSI 6
      {             kGrey,  true, ColourDepth::Indexed256,      "48;5;248"}, // the grey ramp is nearer than the cube
      {            kWhite, false, ColourDepth::Indexed256,      "38;5;231"},
      {            kBlack,  true,     ColourDepth::Direct,    "48;2;0;0;0"},
  };
  for (const Case& test : cases) {
    std::string parameters;
    // Only the parameters are appended, without the escape or the closing m, so that several can
    // be joined in one sequence.
    host::AppendColourParameters(parameters, test.Colour, test.Background, test.Depth);
    EXPECT_EQ(parameters, test.Parameters) << test.Parameters;
  }
}

// Black in the terminal's own terms, by erasing and by spaces, for a terminal that erases to its
// own background.
TEST(TerminalColours, TheWholeTerminalIsPaintedBlack) {
  std::string out;
  // Each row gets its own cursor move, so the spaces do not depend on the terminal wrapping at its
  // right edge. The reset at the end keeps the black background from carrying over into what
  // follows.
  host::AppendBlackScreen(out, {3, 2}, ColourDepth::Ansi16);
  EXPECT_EQ(out, "\x1b[0;40m\x1b[2J\x1b[1H   \x1b[2H   \x1b[0m");
  out.clear();
  // Black is 16 here, the first entry of the colour cube.
  host::AppendBlackScreen(out, {1, 1}, ColourDepth::Indexed256);
  EXPECT_EQ(out, "\x1b[0;48;5;16m\x1b[2J\x1b[1H \x1b[0m");
}

TEST(TerminalColours, TheDepthComesFromColortermThenTerminfo) {
  // COLORTERM outranks a count of only 8 colours. Without it the count decides, or a terminal name
  // ending in 256color even when the count is 0. A COLORTERM that names no depth, such as "yes",
  // decides nothing.
  EXPECT_EQ(host::ChooseColourDepth("truecolor", "xterm", 8), ColourDepth::Direct);
  EXPECT_EQ(host::ChooseColourDepth("24bit", "", 0), ColourDepth::Direct);
  EXPECT_EQ(host::ChooseColourDepth("", "xterm", 256), ColourDepth::Indexed256);
  EXPECT_EQ(host::ChooseColourDepth("", "screen-256color", 0), ColourDepth::Indexed256);
  EXPECT_EQ(host::ChooseColourDepth("yes", "linux", 8), ColourDepth::Ansi16);
}

// Every attribute on every adapter: the look's colours are those of the picture's dots and
// background, and underlined cells are those whose picture has the underline.
TEST(TerminalRender, TextLooksMatchThePictureOfTheScreen) {
  for (const pc::AdapterModel& adapter : pc::Adapters()) {
    testing::TestPc rig(adapter.Name);
    pc::EmulatedPc& pc = rig.Pc;
    const int columns = pc.Geometry().Columns;
    for (int attribute = 0; attribute < 256; ++attribute) {
      // Each attribute takes two neighbouring cells, a full block to show its foreground and a
      // space to show its background. At 80 columns attribute 100 is at cells 200 and 201: row 2,
      // columns 40 and 41.
      const int cell = 2 * attribute;
      pc.WriteCell(static_cast<uint8_t>(cell / columns), static_cast<uint8_t>(cell % columns),
                   {0xDB, static_cast<uint8_t>(attribute)});
      pc.WriteCell(static_cast<uint8_t>((cell + 1) / columns), static_cast<uint8_t>((cell + 1) % columns),
                   {' ', static_cast<uint8_t>(attribute)});
    }
    // Row 24 lies below the 512 cells written, so a cursor in the picture cannot alter the dots
    // that are compared.
    pc.SetCursorPosition(24, 79);
    for (host::MonitorTint tint : {host::MonitorTint::White, host::MonitorTint::Amber}) {
      const host::Picture picture = host::MakePicture(pc, tint);
      const host::LookTable looks = host::TextLooks(pc, tint);
      const int cellWidth = picture.Width / columns;
      const int cellHeight = picture.Height / pc.Geometry().Rows;
      // Reads the leftmost dot of a cell, y lines down, through the palette, so that colours are
      // compared and not palette numbers.
      auto dot = [&](int cell, int y) {
        return picture.Palette[picture.At(cell % columns * cellWidth, cell / columns * cellHeight + y)];
      };
      for (int attribute = 0; attribute < 256; ++attribute) {
        const host::CellLook& look = looks[static_cast<size_t>(attribute)];
        const int block = 2 * attribute, blank = block + 1;
        SCOPED_TRACE(std::string(adapter.Name) + " attribute " + std::to_string(attribute));
        EXPECT_EQ(look.Foreground, dot(block, 0));
        EXPECT_EQ(look.Background, dot(blank, 0));
        // The underline is looked for on the last line but one of the blank cell. One in the
        // background's own colour cannot be seen there and so counts as none.
        EXPECT_EQ(look.Underline, dot(blank, cellHeight - 2) != dot(blank, 0));
      }
    }
  }
}

TEST(TerminalPicture, APictureFillsTheLargest4To3Area) {
  struct Case {
    TerminalSize Size;
    host::PictureProtocol Protocol;
    host::PicturePlacement Expected;
  };
  using host::PictureProtocol;
  // Expected are the left and top margins, the columns and rows, and the cell's size. For 80 x 24
  // the height of 24 * 16 = 384 allows a width of 512, or 64 columns, leaving a margin of 8. For
  // 100 x 50 the width of 1000 gives a height of 750, or 37.5 rows, rounded to 38; centred in the
  // 49 usable rows, that leaves 5 above.
  const Case cases[] = {
  // Without pixel sizes a cell is taken as 8 x 16.
      {             {80, 24}, PictureProtocol::Symbols,   {8, 0, 64, 24, 8, 16}},
      {            {200, 30}, PictureProtocol::Symbols,  {60, 0, 80, 30, 8, 16}},
      {             {40, 50}, PictureProtocol::Symbols,  {0, 17, 40, 15, 8, 16}},
 // Pixel pictures keep off the bottom row, against scrolling.
      {   {80, 24, 800, 480},   PictureProtocol::Sixel,  {9, 0, 61, 23, 10, 20}},
      {{100, 50, 1000, 1000},   PictureProtocol::Kitty, {0, 5, 100, 38, 10, 20}},
  };
  for (const Case& test : cases) {
    EXPECT_EQ(host::PlacePicture(test.Size, test.Protocol), test.Expected)
        << test.Size.Columns << "x" << test.Size.Rows;
  }
}

TEST(TerminalPicture, TheProtocolComesFromTheEnvironmentOrTheDeviceAttributes) {
  using host::PictureProtocol;
  EXPECT_EQ(host::ChoosePictureProtocol({"TERM=xterm-kitty"}, std::nullopt), PictureProtocol::Kitty);
  EXPECT_EQ(host::ChoosePictureProtocol({"TERM=mlterm"}, std::nullopt), PictureProtocol::Sixel);
  // The 4 must be a parameter of its own: the digits 4 in 64 and 14 of the next case do not
  // announce sixels.
  EXPECT_EQ(host::ChoosePictureProtocol({"TERM=xterm-256color"}, "62;4;22"), PictureProtocol::Sixel);
  EXPECT_EQ(host::ChoosePictureProtocol({"TERM=xterm-256color"}, "64;14;22"), PictureProtocol::Symbols);
  EXPECT_EQ(host::ChoosePictureProtocol({"TERM=xterm-256color"}, std::nullopt), PictureProtocol::Symbols);
}

TEST(TerminalPicture, SymbolsSendOnlyTheRowsThatChanged) {
  host::Picture picture{
      64, 48, std::vector<uint8_t>(64 * 48, 0), {kBlack, kWhite}, ""
  };
  host::PictureRenderer renderer(host::PictureProtocol::Symbols, ColourDepth::Direct);
  const TerminalSize size{24, 6};  // the picture: 16 x 6 cells from column 5
  std::string out;
  renderer.Render(picture, size, out);
  for (int row = 1; row <= 6; ++row) EXPECT_NE(out.find("\x1b[" + std::to_string(row) + ";5H"), std::string::npos);

  out.clear();
  renderer.Render(picture, size, out);
  EXPECT_EQ(out, "");

  // White in the bottom rows of pixels: the last row of cells only.
  std::fill(picture.Pixels.end() - 64 * 4, picture.Pixels.end(), 1);
  renderer.Render(picture, size, out);
  EXPECT_EQ(out.substr(0, 6), "\x1b[6;5H");
  // Each row sent starts with a cursor move, which ends in H, so a second H would mean a second
  // row.
  EXPECT_EQ(out.find("H", 6), std::string::npos);
  EXPECT_NE(out.find("255;255;255"), std::string::npos);
}

TEST(TerminalPicture, SextantsTakeEachBlocksMostCommonColour) {
  constexpr host::Rgb kRed{0xAA, 0, 0}, kPink{0xFF, 0x55, 0x55};
  struct Case {
    const char* Blocks;  // three rows of two blocks, each block 2 x 2 pixels: palette numbers
    const char* Symbol;
    const char* Colours;
  };
  // The background is the colour of most blocks and the symbol draws the others. In the case with
  // one black block at the bottom left the background is white and the ink black. The plain cell
  // needs no ink, so it is a space without a foreground.
  const Case cases[] = {
      {"00"
"00"
"00",          " ",                  "48;2;0;0;0m"},
      {"10"
"00"
"00", "\U0001FB00", "48;2;0;0;0;38;2;255;255;255m"},
 // Three against three: the top left block's colour is the background.
      {"10"
"10"
"10",     "\u2590", "48;2;255;255;255;38;2;0;0;0m"},
      {"01"
"01"
"01",     "\u2590", "48;2;0;0;0;38;2;255;255;255m"},
      {"11"
"11"
"01", "\U0001FB0F", "48;2;255;255;255;38;2;0;0;0m"},
 // A third colour goes with the nearer of the two: pink with red, not black.
      {"23"
"20"
"00", "\U0001FB06",     "48;2;0;0;0;38;2;170;0;0m"},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.Blocks);
    host::Picture picture{
        4, 6, std::vector<uint8_t>(24), {kBlack, kWhite, kRed, kPink}, ""
    };
    for (int y = 0; y < 6; ++y)
      for (int x = 0; x < 4; ++x)
        picture.Pixels[static_cast<size_t>(y * 4 + x)] = static_cast<uint8_t>(test.Blocks[y / 2 * 2 + x / 2] - '0');
    const std::vector<std::string> rows = host::SextantRows(picture, 1, 1, ColourDepth::Direct);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0], std::string("\x1b[0m\x1b[") + test.Colours + test.Symbol + "\x1b[0m");
  }
}

// Two by two blocks from the quadrants and halves every monospace font has.
TEST(TerminalPicture, QuadrantsTakeTwoRowsOfTwoBlocks) {
  // One pixel a block, in the order top left, top right, bottom left, bottom right. At two against
  // two the top left again gives the background, so 0110 is white ink on black.
  const std::pair<const char*, const char*> cases[] = {
      {"1000", "\u2598"},
      {"0110", "\u259E"},
      {"0011", "\u2584"},
      {"1101", "\u2596"}, // three white: the background, with black ink
  };
  for (const auto& [blocks, symbol] : cases) {
    SCOPED_TRACE(blocks);
    host::Picture picture{
        2, 2, std::vector<uint8_t>(4), {kBlack, kWhite}, ""
    };
    for (int i = 0; i < 4; ++i) picture.Pixels[static_cast<size_t>(i)] = static_cast<uint8_t>(blocks[i] - '0');
    const auto rows = host::SextantRows(picture, 1, 1, ColourDepth::Direct, host::BlockSymbols::Quadrants);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_NE(rows[0].find(symbol), std::string::npos) << rows[0];
  }
  using host::BlockSymbols;
  using host::SymbolChoice;
  // Left to the terminal, a variant such as foot-extra counts as foot, and TERM_PROGRAM can
  // identify a terminal whose TERM says only xterm. An explicit choice overrides both, in either
  // direction.
  EXPECT_EQ(host::ChooseBlockSymbols({"TERM=xterm-256color"}, SymbolChoice::ByTerminal), BlockSymbols::Quadrants);
  EXPECT_EQ(host::ChooseBlockSymbols({"TERM=foot-extra"}, SymbolChoice::ByTerminal), BlockSymbols::Sextants);
  EXPECT_EQ(host::ChooseBlockSymbols({"TERM=xterm", "TERM_PROGRAM=WezTerm"}, SymbolChoice::ByTerminal),
            BlockSymbols::Sextants);
  EXPECT_EQ(host::ChooseBlockSymbols({"TERM=foot"}, SymbolChoice::Quadrants), BlockSymbols::Quadrants);
  EXPECT_EQ(host::ChooseBlockSymbols({"TERM=xterm"}, SymbolChoice::Sextants), BlockSymbols::Sextants);
}

TEST(TerminalPicture, PixelProtocolsSendOnePicture) {
  host::Picture picture{
      32, 24, std::vector<uint8_t>(32 * 24, 1), {kBlack, kWhite}, ""
  };
  host::PictureRenderer sixels(host::PictureProtocol::Sixel, ColourDepth::Direct);
  std::string out;
  sixels.Render(picture, {40, 13, 400, 260}, out);
  const size_t start = out.find("\x1bP");
  ASSERT_NE(start, std::string::npos);
  EXPECT_NE(out.find('q', start), std::string::npos);
  // The string terminator has to be the last thing sent, or the terminal would take what follows
  // as part of the picture.
  EXPECT_EQ(out.substr(out.size() - 2), "\x1b\\");
  EXPECT_EQ(sixels.Farewell(), "");

  host::PictureRenderer kitty(host::PictureProtocol::Kitty, ColourDepth::Direct);
  out.clear();
  kitty.Render(picture, {40, 13, 400, 260}, out);
  EXPECT_NE(out.find("\x1b_G"), std::string::npos);
  // A kitty picture is kept apart from the text, so it has to be deleted explicitly on leaving.
  // Sixels become part of the screen's contents and need no farewell.
  EXPECT_EQ(kitty.Farewell(), "\x1b_Ga=d\x1b\\");
}

}  // namespace
}  // namespace beeldorama
