// The picture of the screen: sizes per adapter and mode, glyphs and their ninth column, the
// monochrome attributes, the cursor, the palettes, and graphics pixel for pixel.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "host/screen/MonitorPalette.h"
#include "host/screen/Picture.h"
#include "host/screen/Png.h"
#include "host/script/Snapshots.h"
#include "tests/harness/CaseNames.h"
#include "tests/harness/PngReader.h"
#include "tests/harness/TestMachine.h"

namespace beeldorama {
namespace {

using host::MakePicture;
using host::MonitorTint;
using host::Picture;
using host::Rgb;
using testing::TestPc;
using Rows = std::vector<std::string>;

// Splits 0xRRGGBB, the casts dropping the higher bits: 0xAA5500 >> 8 is 0xAA55, of which 0x55
// stays as green.
constexpr Rgb Hex(uint32_t rgb) {
  return {static_cast<uint8_t>(rgb >> 16), static_cast<uint8_t>(rgb >> 8), static_cast<uint8_t>(rgb)};
}

// The order counts: a colour's place in the list is the pixel value that shows it.
std::vector<Rgb> Hexes(std::initializer_list<uint32_t> colours) {
  std::vector<Rgb> palette;
  for (uint32_t colour : colours) palette.push_back(Hex(colour));
  return palette;
}

// The page is reached through the card's ports and not through a video mode, so the cases that use
// it keep Mono80 and set a flag. The configuration port comes first, because the card ignores the
// graphics bit of the mode port until graphics are allowed.
void ShowHerculesPage(pc::EmulatedPc& pc) {
  pc.OutPort(Port::HerculesConfig, kHerculesConfigAllowGraphics);
  pc.OutPort(Port::MonoModeControl, kHerculesModeGraphics | kHerculesModeVideoOn);
}

// A block of the picture: '#' for the foreground value, '.' for the background, '?' otherwise.
Rows Block(const Picture& picture, int x0, int y0, int width, int height, uint8_t foreground, uint8_t background) {
  // The result compares directly with rows written out in a test, and a failure prints as a
  // drawing. No expected row holds a '?', so a third colour inside the block always fails. The
  // block has to lie within the picture.
  Rows rows;
  for (int y = y0; y < y0 + height; ++y) {
    std::string row;
    for (int x = x0; x < x0 + width; ++x) {
      const uint8_t value = picture.At(x, y);
      row += value == foreground ? '#' : value == background ? '.' : '?';
    }
    rows.push_back(row);
  }
  return rows;
}

// Text of 40 columns shows each dot twice across and once down, so "#." becomes "##.." and the
// number of rows stays the same.
Rows DoubledDots(const Rows& rows) {
  Rows doubled;
  for (const std::string& row : rows) {
    std::string wide;
    for (char dot : row) wide += std::string(2, dot);
    doubled.push_back(wide);
  }
  return doubled;
}

// Hercules turns on the graphics page on top of Mode. Width and Height are those of the whole
// picture in pixels.
struct SizeCase {
  const char* Adapter;
  PcVideoMode Mode;
  bool Hercules;
  int Width, Height;
};

class PictureSizeTest : public ::testing::TestWithParam<SizeCase> {};

// Checks the size first and then that each pixel can be looked up in the palette, which is what
// anything that draws or saves the picture relies on.
TEST_P(PictureSizeTest, IsTheAdaptersOwnResolutionWithEveryValueInThePalette) {
  const SizeCase& test = GetParam();
  TestPc rig(test.Adapter);
  rig.Pc.SetVideoMode(test.Mode);
  // Without this, a mode that the adapter did not take would show up as a puzzling difference in
  // size.
  ASSERT_EQ(rig.Pc.VideoMode(), test.Mode);
  if (test.Hercules) ShowHerculesPage(rig.Pc);
  // A full block with all attribute bits set puts other values than those of a blank screen to the
  // test. In graphics modes there are no cells to write.
  if (!rig.Pc.Geometry().Graphics) rig.Pc.WriteCell(0, 0, {0xDB, 0xFF});
  const Picture picture = MakePicture(rig.Pc);
  EXPECT_EQ(picture.Width, test.Width);
  EXPECT_EQ(picture.Height, test.Height);
  ASSERT_EQ(picture.Pixels.size(), static_cast<size_t>(test.Width) * test.Height);
  // ASSERT ends the test at the first bad value. EXPECT could report up to 288,000 of them for a
  // picture of 720 x 400.
  for (uint8_t value : picture.Pixels) ASSERT_LT(value, picture.Palette.size());
}

// In text the size is 80 cells across and 25 down: the VGA has 80 * 9 = 720 by 25 * 16 = 400, the
// EGA 80 * 8 = 640 by 25 * 14 = 350. Modes of 40 columns come out equally wide, with doubled dots.
INSTANTIATE_TEST_SUITE_P(AdaptersAndModes, PictureSizeTest,
                         ::testing::Values(SizeCase{"vga", PcVideoMode::Text80Colour, false, 720, 400},
                                           SizeCase{"vga", PcVideoMode::Text40, false, 720, 400},
                                           SizeCase{"vga-mono", PcVideoMode::Mono80, false, 720, 400},
                                           SizeCase{"ega", PcVideoMode::Text80, false, 640, 350},
                                           SizeCase{"ega64", PcVideoMode::Text40Colour, false, 640, 350},
                                           SizeCase{"ega-mono", PcVideoMode::Mono80, false, 720, 350},
                                           SizeCase{"mda", PcVideoMode::Mono80, false, 720, 350},
                                           SizeCase{"hercules", PcVideoMode::Mono80, false, 720, 350},
                                           SizeCase{"cga", PcVideoMode::Text80, false, 640, 200},
                                           SizeCase{"cga", PcVideoMode::Text40, false, 640, 200},
                                           SizeCase{"mcga", PcVideoMode::Text80Colour, false, 640, 400},
                                           SizeCase{"mcga", PcVideoMode::Text40, false, 640, 400},
                                           SizeCase{"hercules", PcVideoMode::Mono80, true, 720, 348},
                                           SizeCase{"cga", PcVideoMode::Cga320Grey, false, 320, 200},
                                           SizeCase{"ega", PcVideoMode::Ega640x200, false, 640, 200},
                                           SizeCase{"ega-mono", PcVideoMode::EgaMono640x350, false, 640, 350},
                                           SizeCase{"mcga", PcVideoMode::Vga640x480Mono, false, 640, 480},
                                           SizeCase{"vga", PcVideoMode::Vga640x480, false, 640, 480},
                                           SizeCase{"vga", PcVideoMode::Mcga320x200x256, false, 320, 200}),
                         [](const ::testing::TestParamInfo<SizeCase>& test) {
                           // GoogleTest wants each name in a suite to be unique. The Hercules
                           // occurs twice with Mono80, and only the suffix tells the two apart.
                           return testing::CaseName({test.param.Adapter, testing::ModeName(test.param.Mode),
                                                     test.param.Hercules ? "HerculesPage" : ""});
                         });

// Dots is the cell in the font's own dots, before any doubling for 40 columns.
struct GlyphCase {
  const char* Adapter;
  PcVideoMode Mode;
  uint8_t Attribute;
  uint8_t Foreground, Background;  // the colour numbers the attribute shows
  Rows Dots;                       // the letter A in its cell, as the adapter's ROM has it
};

class GlyphTest : public ::testing::TestWithParam<GlyphCase> {};

// The letter stands at row 2, column 3, so swapping row and column, or a wrong cell size, moves it
// out of the block that is compared.
TEST_P(GlyphTest, DrawsTheRomLetterInItsCellAndColours) {
  const GlyphCase& test = GetParam();
  TestPc rig(test.Adapter);
  rig.Pc.SetVideoMode(test.Mode);
  rig.Pc.WriteCell(2, 3, {'A', test.Attribute});
  const Picture picture = MakePicture(rig.Pc);
  const bool wide = rig.Pc.Geometry().Columns == 40;
  const Rows expected = wide ? DoubledDots(test.Dots) : test.Dots;
  const int width = static_cast<int>(expected[0].size()), height = static_cast<int>(expected.size());
  // The doubled rows also set the cell's width, and so its place: on a VGA with 40 columns the
  // cell is 18 wide and starts at x = 54, y = 32.
  EXPECT_EQ(Block(picture, 3 * width, 2 * height, width, height, test.Foreground, test.Background), expected);
}

// The ninth column is blank because A is not one of the line characters that repeat their eighth.
const Rows kVgaA = {".........", ".........", "...#.....", "..###....", ".##.##...", "##...##..",
                    "##...##..", "#######..", "##...##..", "##...##..", "##...##..", "##...##..",
                    ".........", ".........", ".........", "........."};
// The same dots as the VGA's letter, without the ninth column.
const Rows kMcgaA = {"........", "........", "...#....", "..###...", ".##.##..", "##...##.", "##...##.", "#######.",
                     "##...##.", "##...##.", "##...##.", "##...##.", "........", "........", "........", "........"};
// Two rows shorter than the VGA's cell: three rows of legs below the bar instead of four, and
// three blank rows at the bottom.
const Rows kEgaA = {"........", "........", "...#....", "..###...", ".##.##..", "##...##.", "##...##.",
                    "#######.", "##...##.", "##...##.", "##...##.", "........", "........", "........"};
const Rows kCgaA = {"..##....", ".####...", "##..##..", "##..##..", "######..", "##..##..", "##..##..", "........"};
// The EGA's shape moved one dot to the right in a cell of nine.
const Rows kMdaA = {".........", ".........", "....#....", "...###...", "..##.##..", ".##...##.", ".##...##.",
                    ".#######.", ".##...##.", ".##...##.", ".##...##.", ".........", ".........", "........."};

// On colour adapters the low four bits are the foreground and bits 4-6 the background: 0x1E gives
// 14 on 1, 0x71 gives 1 on 7. On the monochrome ones 0x70 is reverse video, so the letter is 0 on
// 7. The ega-mono cell has the MDA's letter, not the EGA's.
INSTANTIATE_TEST_SUITE_P(Fonts, GlyphTest,
                         ::testing::Values(GlyphCase{"vga", PcVideoMode::Text80, 0x1E, 14, 1, kVgaA},
                                           GlyphCase{"vga", PcVideoMode::Text40, 0x4F, 15, 4, kVgaA},
                                           GlyphCase{"vga-mono", PcVideoMode::Mono80, 0x07, 7, 0, kVgaA},
                                           GlyphCase{"mcga", PcVideoMode::Text80, 0x2E, 14, 2, kMcgaA},
                                           GlyphCase{"ega", PcVideoMode::Text80, 0x1E, 14, 1, kEgaA},
                                           GlyphCase{"cga", PcVideoMode::Text80, 0x1E, 14, 1, kCgaA},
                                           GlyphCase{"cga", PcVideoMode::Text40Colour, 0x71, 1, 7, kCgaA},
                                           GlyphCase{"mda", PcVideoMode::Mono80, 0x0F, 15, 0, kMdaA},
                                           GlyphCase{"hercules", PcVideoMode::Mono80, 0x70, 0, 7, kMdaA},
                                           GlyphCase{"ega-mono", PcVideoMode::Mono80, 0x07, 7, 0, kMdaA}),
                         [](const ::testing::TestParamInfo<GlyphCase>& test) {
                           return testing::CaseName({test.param.Adapter, testing::ModeName(test.param.Mode)});
                         });

// Bit 7 blinks: the background keeps bits 4-6 and the character shows as in its visible phase.
TEST(TextColours, ShowABlinkingCellInItsVisiblePhase) {
  // 0xCE is 1100 1110: the background is 100, or 4, and the foreground 1110, or 14. Were bit 7
  // taken for brightness, the background would be 12.
  TestPc rig("vga");
  rig.Pc.WriteCell(0, 0, {' ', 0xCE});
  rig.Pc.WriteCell(0, 1, {0xDB, 0xCE});
  const Picture picture = MakePicture(rig.Pc);
  // A blank shows the background alone, and the full block in the next cell, nine pixels on, the
  // foreground alone.
  EXPECT_EQ(picture.At(4, 4), 4);
  EXPECT_EQ(picture.At(9 + 4, 4), 14);
}

class NinthColumnTest : public ::testing::TestWithParam<std::pair<const char*, PcVideoMode>> {};

// The line characters C0h-DFh repeat their eighth column in the ninth; the others leave it to the
// background, even where their eighth column is lit.
TEST_P(NinthColumnTest, RepeatsTheEighthColumnForLineCharactersOnly) {
  TestPc rig(GetParam().first);
  rig.Pc.SetVideoMode(GetParam().second);
  // The first four lie within C0h-DFh, the last four outside it. B1h and 08h are the telling ones
  // there: their eighth column is lit and the ninth still has to stay dark.
  constexpr uint8_t kCharacters[] = {0xC0, 0xC4, 0xDB, 0xDF, 0xB1, 0xBA, 0x08, 0xFF};
  // Attribute 0x07 has background 0, so a pixel other than 0 is a lit dot.
  for (int i = 0; i < 8; ++i) rig.Pc.WriteCell(0, static_cast<uint8_t>(i), {kCharacters[i], 0x07});
  const Picture picture = MakePicture(rig.Pc);
  const int height = picture.Height / 25;
  for (int i = 0; i < 8; ++i) {
    const uint8_t character = kCharacters[i];
    const bool line = character >= 0xC0 && character <= 0xDF;
    bool eighthLit = false;
    for (int y = 0; y < height; ++y) {
      // Character i starts at x = 9 * i: for the third, 0xDB, the two columns compared are x = 25
      // and x = 26.
      const uint8_t eighth = picture.At(i * 9 + 7, y), ninth = picture.At(i * 9 + 8, y);
      eighthLit = eighthLit || eighth != 0;
      EXPECT_EQ(ninth, line ? eighth : 0) << "character " << int(character) << " row " << y;
    }
    // Guards against an empty check: with the eighth column dark everywhere, copying it and
    // leaving the ninth alone would look the same. FFh and BAh are exempt from this.
    if (character != 0xFF && character != 0xBA) {
      EXPECT_TRUE(eighthLit) << "character " << int(character);
    }
  }
}

// The test counts in cells of nine dots, so just adapters with such cells belong here.
INSTANTIATE_TEST_SUITE_P(NineDotCells, NinthColumnTest,
                         ::testing::Values(std::pair{"vga", PcVideoMode::Text80Colour},
                                           std::pair{"vga-mono", PcVideoMode::Mono80},
                                           std::pair{"mda", PcVideoMode::Mono80},
                                           std::pair{"ega-mono", PcVideoMode::Mono80}),
                         [](const ::testing::TestParamInfo<std::pair<const char*, PcVideoMode>>& test) {
                           return testing::CaseName({test.param.first, testing::ModeName(test.param.second)});
                         });

// Foreground and Background are the values expected in the picture, not bits of the attribute.
struct MonoCase {
  uint8_t Attribute;
  uint8_t Foreground, Background;  // 0 off, 7 normal, 8 dim, 15 intense
  bool Underline;
};

class MonoAttributeTest : public ::testing::TestWithParam<const char*> {};

// Writes all the cases into one screen and reads them back from one picture, on each of the four
// monochrome adapters.
TEST_P(MonoAttributeTest, FollowTheMdaRules) {
  // The rules the table spells out: 00h and 08h are invisible, 70h and 78h are reverse, and the
  // rest is light on black, intense with bit 3 set. The underline needs 1 in the low three bits
  // and 0 in bits 4-6, so 01h has it while 11h and 71h do not. Bit 7 changes nothing: 87h looks
  // like 07h and F0h like 70h.
  constexpr MonoCase kCases[] = {
      {0x00,  0, 0, false},
      {0x08,  0, 0, false},
      {0x80,  0, 0, false},
      {0x88,  0, 0, false},
      {0x07,  7, 0, false},
      {0x0F, 15, 0, false},
      {0x87,  7, 0, false},
      {0x8F, 15, 0, false},
      {0x01,  7, 0,  true},
      {0x09, 15, 0,  true},
      {0x81,  7, 0,  true},
      {0x11,  7, 0, false},
      {0x71,  7, 0, false},
      {0x70,  0, 7, false},
      {0x78,  8, 7, false},
      {0xF0,  0, 7, false},
      {0xF8,  8, 7, false},
      {0x10,  7, 0, false},
      {0x77,  7, 0, false},
      {0x4E, 15, 0, false},
  };
  TestPc rig(GetParam());
  // The mode is not set here, so this confirms that the adapter starts in monochrome text.
  ASSERT_EQ(rig.Pc.VideoMode(), PcVideoMode::Mono80);
  // A visible cursor would light lines in the cell it stands on and could upset the checks of the
  // background there.
  rig.Pc.SetCursorShape(kCursorOffStartLine, 0);
  // Per case a blank cell (background, and the underline) and a full block (foreground).
  for (int i = 0; i < 20; ++i) {
    // Ten cases to a screen row, two cells each: case 13 goes to row 1, with its blank in column 6
    // and its block in column 7. The 20 in both loops has to match the length of the table.
    const uint8_t row = static_cast<uint8_t>(i / 10), column = static_cast<uint8_t>(i % 10 * 2);
    rig.Pc.WriteCell(row, column, {' ', kCases[i].Attribute});
    rig.Pc.WriteCell(row, static_cast<uint8_t>(column + 1), {0xDB, kCases[i].Attribute});
  }
  const Picture picture = MakePicture(rig.Pc);
  const int width = picture.Width / 80, height = picture.Height / 25;
  // This asks for the width of the font and not of the cell, which differ on the vga-mono: eight
  // dots in a cell of nine.
  const bool nineDotFont = rig.Pc.Fonts()->Get(rig.Pc.Adapter().TextFont).Width == 9;
  for (int i = 0; i < 20; ++i) {
    const MonoCase& test = kCases[i];
    // The same layout in pixels: with cells of nine dots, case 13 starts at x = 3 * 2 * 9 = 54,
    // one cell down.
    const int x = i % 10 * 2 * width, y = i / 10 * height;
    SCOPED_TRACE(::testing::Message() << "attribute " << std::hex << int(test.Attribute));
    EXPECT_EQ(picture.At(x + 4, y + 4), test.Background);
    EXPECT_EQ(picture.At(x + width + 4, y + 4), test.Foreground);
    // The underline fills the font's row on the cell's second-last line: nine dots of the MDA
    // font; eight of the VGA's, whose ninth column a blank leaves to the background.
    for (int dot = 0; dot < width; ++dot) {
      const bool lit = test.Underline && (dot < 8 || nineDotFont);
      EXPECT_EQ(picture.At(x + dot, y + height - 2), lit ? test.Foreground : test.Background) << dot;
    }
    // The line below the underline stays background, so an underline one line too low or too thick
    // fails.
    EXPECT_EQ(picture.At(x + 4, y + height - 1), test.Background);
  }
}

INSTANTIATE_TEST_SUITE_P(MonoDisplays, MonoAttributeTest, ::testing::Values("mda", "hercules", "ega-mono", "vga-mono"),
                         [](const ::testing::TestParamInfo<const char*>& test) {
                           return testing::CaseName({test.param});
                         });

// Start and End are the values given to SetCursorShape, in the terms programs use, while Lines is
// what shows in the adapter's real cell. Lines has to be as long as the cell is high: 8, 14 or 16.
struct CursorCase {
  const char* Adapter;
  uint8_t Start, End;
  const char* Lines;  // per line of the cell: '#' cursor, '.' none
};

class CursorTest : public ::testing::TestWithParam<CursorCase> {};

// The cell is blank with attribute 0x0F, so whatever is lit with 15 in it is the cursor.
TEST_P(CursorTest, IsDrawnOnTheLinesTheAdapterShows) {
  const CursorCase& test = GetParam();
  TestPc rig(test.Adapter);
  rig.Pc.WriteCell(5, 10, {' ', 0x0F});
  rig.Pc.SetCursorPosition(5, 10);
  rig.Pc.SetCursorShape(test.Start, test.End);
  const Picture picture = MakePicture(rig.Pc);
  const int width = picture.Width / 80, height = picture.Height / 25;
  std::string lines;
  // Reduces each line of the cell to one sign. A line lit over just part of its width becomes '?',
  // so the cursor has to span the whole cell, the ninth dot included.
  for (const std::string& row : Block(picture, 10 * width, 5 * height, width, height, 15, 0))
    lines += row == std::string(width, '#') ? '#' : row == std::string(width, '.') ? '.' : '?';
  EXPECT_EQ(lines, test.Lines);
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, CursorTest,
    ::testing::Values(
        CursorCase{"cga", 0x06, 0x07, "......##"}, CursorCase{"cga", 0x06, 0x02, "###...##"},
        CursorCase{"cga", 0x26, 0x07, "........"}, CursorCase{"ega", 0x06, 0x07, "...........##."},
        CursorCase{"mcga", 0x06, 0x07, ".............##."}, CursorCase{"vga", 0x06, 0x07, ".............##."},
        CursorCase{"vga", 0x00, 0x07, "################"}, CursorCase{"vga", 0x04, 0x07, "........########"},
        CursorCase{"vga", 0x20, 0x07, "................"}, CursorCase{"mda", 0x0B, 0x0C, "...........##."},
        CursorCase{"mda", 0x0E, 0x0F, ".............."}, CursorCase{"vga-mono", 0x0B, 0x0C, ".............##."}),
    [](const ::testing::TestParamInfo<CursorCase>& test) {
      return testing::CaseName(
          {test.param.Adapter, "lines", testing::Hex(test.param.Start), testing::Hex(test.param.End)});
    });

// Colour 6 is the exception in the row: brown, 0xAA5500, where the pattern of the others would
// give the dark yellow 0xAAAA00.
TEST(Palettes, ColourTextHasTheSixteenColoursWithBrown) {
  const std::vector<Rgb> expected =
      Hexes({0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA, 0x555555, 0x5555FF,
             0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF});
  for (const char* adapter : {"cga", "ega", "ega64", "mcga", "vga"}) {
    TestPc rig(adapter);
    EXPECT_EQ(MakePicture(rig.Pc).Palette, expected) << adapter;
    // A tint is passed on purpose, to show that a colour monitor ignores it.
    EXPECT_EQ(MakePicture(rig.Pc, MonitorTint::Amber).Palette, expected) << adapter << ": a colour monitor has no tint";
  }
}

// Palette is the complete expected list, so its length, the number of colours in the mode, is
// checked along with the colours.
struct PaletteCase {
  const char* Adapter;
  PcVideoMode Mode;
  bool Hercules;
  MonitorTint Tint;
  std::vector<Rgb> Palette;
};

const char* TintName(MonitorTint tint) {
  return tint == MonitorTint::White ? "white" : tint == MonitorTint::Green ? "green" : "amber";
}

class GraphicsPaletteTest : public ::testing::TestWithParam<PaletteCase> {};

TEST_P(GraphicsPaletteTest, IsWhatTheBiosLoadsForTheMode) {
  const PaletteCase& test = GetParam();
  TestPc rig(test.Adapter);
  rig.Pc.SetVideoMode(test.Mode);
  ASSERT_EQ(rig.Pc.VideoMode(), test.Mode);
  if (test.Hercules) ShowHerculesPage(rig.Pc);
  EXPECT_EQ(MakePicture(rig.Pc, test.Tint).Palette, test.Palette);
}

// Cga320Grey has red as its third colour on the CGA only; the EGA, MCGA and VGA show the magenta
// of Cga320. In Vga640x480Mono the green tint counts on the vga-mono and not on the vga. In
// EgaMono640x350 the values 1 and 2 share the normal shade, which is two thirds of the intense
// one: amber 0xFFB000 gives 0xAA7500.
INSTANTIATE_TEST_SUITE_P(
    Modes, GraphicsPaletteTest,
    ::testing::Values(
        PaletteCase{"cga", PcVideoMode::Cga320, false, MonitorTint::White,
                    Hexes({0x000000, 0x55FFFF, 0xFF55FF, 0xFFFFFF})},
        PaletteCase{"cga", PcVideoMode::Cga320Grey, false, MonitorTint::White,
                    Hexes({0x000000, 0x55FFFF, 0xFF5555, 0xFFFFFF})},
        PaletteCase{"ega", PcVideoMode::Cga320Grey, false, MonitorTint::White,
                    Hexes({0x000000, 0x55FFFF, 0xFF55FF, 0xFFFFFF})},
        PaletteCase{"mcga", PcVideoMode::Cga320Grey, false, MonitorTint::White,
                    Hexes({0x000000, 0x55FFFF, 0xFF55FF, 0xFFFFFF})},
        PaletteCase{"vga", PcVideoMode::Cga320Grey, false, MonitorTint::White,
                    Hexes({0x000000, 0x55FFFF, 0xFF55FF, 0xFFFFFF})},
        PaletteCase{"cga", PcVideoMode::Cga640, false, MonitorTint::White, Hexes({0x000000, 0xFFFFFF})},
        PaletteCase{"vga", PcVideoMode::Vga640x480Mono, false, MonitorTint::Green, Hexes({0x000000, 0xFFFFFF})},
        PaletteCase{"vga-mono", PcVideoMode::Vga640x480Mono, false, MonitorTint::Green, Hexes({0x000000, 0x33FF66})},
        PaletteCase{"ega-mono", PcVideoMode::EgaMono640x350, false, MonitorTint::White,
                    Hexes({0x000000, 0xAAAAAA, 0xAAAAAA, 0xFFFFFF})},
        PaletteCase{"vga-mono", PcVideoMode::EgaMono640x350, false, MonitorTint::Amber,
                    Hexes({0x000000, 0xAA7500, 0xAA7500, 0xFFB000})},
        PaletteCase{"hercules", PcVideoMode::Mono80, true, MonitorTint::Green, Hexes({0x000000, 0x22AA44})}),
    [](const ::testing::TestParamInfo<PaletteCase>& test) {
      return testing::CaseName({test.param.Adapter, testing::ModeName(test.param.Mode),
                                test.param.Hercules ? "HerculesPage" : "", TintName(test.param.Tint)});
    });

// Looks at the four values that monochrome text uses: off, normal, dim and intense. Normal is two
// thirds of the intense colour and dim one third, per channel: green 0x33FF66 gives 0x22AA44 and
// 0x115522.
TEST(Palettes, MonoTextShadesFollowTheTint) {
  TestPc rig("mda");
  const std::vector<Rgb> white = MakePicture(rig.Pc).Palette;
  // An ASSERT, because the lines below index up to 15.
  ASSERT_EQ(white.size(), 16u);
  EXPECT_EQ(white[0], Hex(0x000000));
  EXPECT_EQ(white[7], Hex(0xAAAAAA));
  EXPECT_EQ(white[8], Hex(0x555555));
  EXPECT_EQ(white[15], Hex(0xFFFFFF));
  const std::vector<Rgb> green = MakePicture(rig.Pc, MonitorTint::Green).Palette;
  EXPECT_EQ(green[7], Hex(0x22AA44));
  EXPECT_EQ(green[8], Hex(0x115522));
  EXPECT_EQ(green[15], Hex(0x33FF66));
}

// Samples each part of the table: the 16 text colours, the greys from 16 to 31, the colour wheels
// of 24 entries from 32 to 247, and the black remainder from 248.
TEST(Palettes, Mode13hHasTheDefaultDac) {
  TestPc rig("vga");
  rig.Pc.SetVideoMode(PcVideoMode::Mcga320x200x256);
  const std::vector<Rgb> palette = MakePicture(rig.Pc).Palette;
  ASSERT_EQ(palette.size(), 256u);
  EXPECT_EQ(palette[6], Hex(0xAA5500));
  EXPECT_EQ(palette[16], Hex(0x000000));
  EXPECT_EQ(palette[31], Hex(0xFFFFFF));
  EXPECT_EQ(palette[32], Hex(0x0000FF));
  EXPECT_EQ(palette[40], Hex(0xFF0000));
  EXPECT_EQ(palette[55], Hex(0x0041FF));
  EXPECT_EQ(palette[104], Hex(0x000071));
  // The DAC holds six bits per channel, and widening rounds v * 255 / 63 to the nearest: 11, 12
  // and 16 become 0x2D, 0x31 and 0x41. Merely shifting left by two would give 0x2C, 0x30 and 0x40.
  EXPECT_EQ(palette[247], Hex(0x2D3141));
  EXPECT_EQ(palette[248], Hex(0x000000));
}

TEST(GraphicsPicture, IsThePixelMemoryPixelForPixel) {
  TestPc rig("vga");
  rig.Pc.SetVideoMode(PcVideoMode::Vga640x480);
  // Each row gets another start, extent and colour, so a picture with rows shifted or swapped does
  // not match. In the lower rows the third argument goes past the screen's 640 columns, up to 779.
  for (uint16_t y = 0; y < 480; ++y)
    rig.Pc.FillPixelRun(y, y % 7, static_cast<uint16_t>(300 + y), static_cast<uint8_t>(y % 16));
  // The two outermost corners are written after the runs, which would otherwise overwrite them.
  rig.Pc.WritePixel(639, 479, 9);
  rig.Pc.WritePixel(0, 0, 12);
  const Picture picture = MakePicture(rig.Pc);
  EXPECT_EQ(picture.Pixels, rig.Pc.Pixels());
  // Fixed values beside the comparison of the whole, which two equally wrong sides would pass. Row
  // 33 has colour 33 % 16 = 1 from x = 5, so x = 10 lies in the run and x = 400 beyond it.
  EXPECT_EQ(picture.At(0, 0), 12);
  EXPECT_EQ(picture.At(639, 479), 9);
  EXPECT_EQ(picture.At(10, 33), 1);
  EXPECT_EQ(picture.At(400, 33), 0);
}

// A saved picture is named after the adapter and what its screen shows.
TEST(PictureName, NamesTheAdapterAndTheScreen) {
  struct Case {
    const char* Adapter;
    PcVideoMode Mode;
    bool Hercules;
    const char* Name;
  };
  // Text modes all get "tekst", and graphics modes width x height x number of colours. The last
  // case has the same mode as the MDA's, so the name has to come from what the card shows and not
  // from the mode number.
  const Case cases[] = {
      {     "vga",   PcVideoMode::Text80Colour, false,          "vga-tekst"},
      {     "mda",         PcVideoMode::Mono80, false,          "mda-tekst"},
      {     "vga",     PcVideoMode::Vga640x480, false,     "vga-640x480x16"},
      {    "mcga", PcVideoMode::Vga640x480Mono, false,     "mcga-640x480x2"},
      {     "cga",         PcVideoMode::Cga320, false,      "cga-320x200x4"},
      {"ega-mono", PcVideoMode::EgaMono640x350, false, "ega-mono-640x350x4"},
      {"hercules",         PcVideoMode::Mono80,  true, "hercules-720x348x2"},
  };
  for (const Case& test : cases) {
    TestPc rig(test.Adapter);
    rig.Pc.SetVideoMode(test.Mode);
    if (test.Hercules) ShowHerculesPage(rig.Pc);
    EXPECT_EQ(MakePicture(rig.Pc).Name, test.Name);
  }
}

// The block written in the first cell would be 15 at (0, 0) if the text still showed; the page has
// 0 there. The pixel at (719, 347) is the last of 720 x 348, so the far edges count too.
TEST(GraphicsPicture, ShowsTheHerculesPageOverTheTextCells) {
  TestPc rig("hercules");
  rig.Pc.WriteCell(0, 0, {0xDB, 0x0F});
  ShowHerculesPage(rig.Pc);
  rig.Pc.WritePixel(719, 347, 1);
  const Picture picture = MakePicture(rig.Pc);
  EXPECT_EQ(picture.At(0, 0), 0);
  EXPECT_EQ(picture.At(719, 347), 1);
  EXPECT_EQ(picture.Pixels, rig.Pc.Pixels());
}

}  // namespace
}  // namespace beeldorama
