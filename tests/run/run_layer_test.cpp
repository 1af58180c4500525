// The run layer both machines share: the snapshots' names, their .info and tone lines, the colours
// of their pictures; and on DOS the timer's tones.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dos/session/ToneNotes.h"
#include "run/SnapshotColours.h"
#include "run/SnapshotFiles.h"
#include "run/SnapshotInfo.h"
#include "run/ToneLine.h"

namespace beeldorama {
namespace {

using run::kDosSpelling;
using run::kHostSpelling;

std::string Name(uint32_t number, const char* extension) {
  run::TextBuffer<32> name;
  run::SnapshotName(number, extension, name);
  return name.Text();
}

bool IsSnapshot(const std::string& name, const run::SnapshotSpelling& spelling) {
  return run::IsSnapshotName(name.data(), name.size(), spelling);
}

TEST(SnapshotFilesTest, NumbersGoOnPastNineHundredAndNinetyNineAndTheFolderCheckKnowsThem) {
  // 8.3 names hold up to eight digits: 1000.TXT sorts after 999.TXT, as on the host.
  EXPECT_EQ(Name(1, "TXT"), "001.TXT");
  EXPECT_EQ(Name(999, "INF"), "999.INF");
  EXPECT_EQ(Name(1000, "TXT"), "1000.TXT");
  EXPECT_EQ(Name(1000, "info"), "1000.info");
  EXPECT_EQ(Name(12345, "PNG"), "12345.PNG");
  for (const run::SnapshotSpelling* spelling : {&kHostSpelling, &kDosSpelling})
    for (uint32_t number : {1u, 999u, 1000u, 65536u})
      EXPECT_TRUE(IsSnapshot(Name(number, spelling->Extensions[0]), *spelling)) << number;

  struct Case {
    const char* Name;
    bool Host;
    bool Dos;
  };
  // clang-format off
  const Case cases[] = {
      {"001.TMP",         true,  true},
      {"1000.INF",        true,  true},
      {"0000.x",          true,  true},
      {"speaker.log",     true,  false},
      {"speaker.log.tmp", true,  false},
      {"SPEAKER.LOG",     false, true},
      {"12.PNG",          false, false},
      {"001",             false, false},
      {"001x.TXT",        false, false},
      {"SPEAKER",         false, false},
      {"NOTES.TXT",       false, false},
  };
  // clang-format on
  for (const Case& test : cases) {
    EXPECT_EQ(IsSnapshot(test.Name, kHostSpelling), test.Host) << test.Name;
    EXPECT_EQ(IsSnapshot(test.Name, kDosSpelling), test.Dos) << test.Name;
  }
}

TEST(SnapshotFilesTest, TheInfoComesLastAndAPictureOfTextOnlyWhereTheMachineDrawsOne) {
  using run::SnapshotPart;
  const auto parts = [](bool graphics, bool pictureOfText) {
    SnapshotPart order[4];
    const uint8_t count = run::SnapshotParts(graphics, pictureOfText, order);
    return std::vector<SnapshotPart>(order, order + count);
  };
  EXPECT_EQ(parts(false, true), (std::vector{SnapshotPart::Characters, SnapshotPart::Attributes, SnapshotPart::Picture,
                                             SnapshotPart::Info}));
  EXPECT_EQ(parts(false, false), (std::vector{SnapshotPart::Characters, SnapshotPart::Attributes, SnapshotPart::Info}));
  EXPECT_EQ(parts(true, false), (std::vector{SnapshotPart::Picture, SnapshotPart::Info}));
}

TEST(SnapshotInfoTest, LinesInTheirOrderWithEachMachinesLineEnd) {
  run::TextBuffer<160> info;
  const run::ScreenFacts text{0x03, 80, 25, false, 0, 0, true, 4, 0, false, 1234567};
  run::WriteSnapshotInfo(text, kHostSpelling.LineEnd, info);
  EXPECT_STREQ(info.Text(), "pc_mode=03\ncolumns=80\nrows=25\ncursor=5,1\nticks=1234567\n");
  // The cursor of a graphics screen is never shown; the Hercules page runs under BIOS mode 7.
  info.Clear();
  const run::ScreenFacts page{0x07, 80, 25, true, 720, 348, true, 0, 0, true, 0};
  run::WriteSnapshotInfo(page, kDosSpelling.LineEnd, info);
  EXPECT_STREQ(info.Text(),
               "pc_mode=07\r\ncolumns=80\r\nrows=25\r\ncursor=hidden\r\npixels=720x348\r\n"
               "hercules=graphics\r\nticks=0\r\n");
}

TEST(ToneLineTest, FrequencyAndLengthInTicksWithEveryDecimalItHas) {
  struct Case {
    uint32_t Mark;
    uint16_t Divisor;
    uint32_t Steps;
    const char* Line;
  };
  // clang-format off
  const Case cases[] = {
      {3,  5966,  32, "3 200 1\n"},
      {0,  5966,   1, "0 200 0.03125\n"},
      {7,  1193,  16, "7 1000 0.5\n"},
      // Ten ticks and a step: all five decimals, where six significant digits would cut one.
      {1,  5966, 321, "1 200 10.03125\n"},
      // The timer takes a divisor of 0 as 65536.
      {2,     0,  64, "2 18 2\n"},
      {1000, 1,   0, "1000 1193182 0\n"},
  };
  // clang-format on
  for (const Case& test : cases) {
    run::TextBuffer<48> line;
    run::WriteToneLine(test.Mark, test.Divisor, test.Steps, kHostSpelling.LineEnd, line);
    EXPECT_STREQ(line.Text(), test.Line);
  }
}

// Each colour as 0xRRGGBB.
uint32_t Rgb(PcColour colour) { return uint32_t{colour.Red} << 16 | uint32_t{colour.Green} << 8 | colour.Blue; }

std::vector<uint32_t> PaletteOf(const run::SnapshotColours& colours) {
  std::vector<uint32_t> palette;
  for (uint16_t i = 0; i < colours.Count; ++i) palette.push_back(Rgb(colours.Colour(i)));
  return palette;
}

constexpr uint32_t kBlack = 0x000000, kNormal = 0xAAAAAA, kWhite = 0xFFFFFF;

TEST(SnapshotColoursTest, MonoModesGetTheMonoShadesOnBothMachines) {
  struct Case {
    const char* What;
    run::SnapshotScreen Screen;
    std::vector<uint32_t> Palette;
  };
  const auto screen = [](PcVideoMode mode, bool page, bool planes) {
    return run::SnapshotScreen{mode, page, false, true, run::Phosphor::White, planes};
  };
  // clang-format off
  const std::vector<Case> cases = {
      {"mode 0Fh from the planes", screen(PcVideoMode::EgaMono640x350, false, true),  {kBlack, kNormal, kNormal, kWhite}},
      {"mode 0Fh as shown",        screen(PcVideoMode::EgaMono640x350, false, false), {kBlack, kNormal, kNormal, kWhite}},
      {"the Hercules page",        screen(PcVideoMode::Mono80,         true,  true),  {kBlack, kNormal}},
      {"mode 6",                   screen(PcVideoMode::Cga640,         false, true),  {kBlack, kWhite}},
      {"mode 11h",                 screen(PcVideoMode::Vga640x480Mono, false, true),  {kBlack, kWhite}},
  };
  // clang-format on
  for (const Case& test : cases) {
    EXPECT_EQ(PaletteOf(run::ChooseSnapshotColours(test.Screen)), test.Palette) << test.What;
  }
  // A green monitor tints the shades of mode 0Fh.
  const run::SnapshotColours green =
      run::ChooseSnapshotColours({PcVideoMode::EgaMono640x350, false, false, true, run::Phosphor::Green, false});
  EXPECT_EQ(Rgb(green.Colour(3)), 0x33FF66u);
}

TEST(SnapshotColoursTest, ModeFHRecordsTheLevelDrawnWhicheverPlaneTheBiosPutItIn) {
  const run::SnapshotColours fromPlanes =
      run::ChooseSnapshotColours({PcVideoMode::EgaMono640x350, false, false, true, run::Phosphor::White, true});
  // Plane 0 is the video; the intensity is plane 2 on the monitor, and plane 1 or 2 where a BIOS's
  // pixel call put it. The BIOS's characters light all four planes.
  const std::pair<uint8_t, uint8_t> planes[] = {
      { 0, 0},
      { 1, 1},
      { 2, 2},
      { 3, 3},
      { 4, 2},
      { 5, 3},
      {15, 3},
      { 8, 0},
  };
  for (const auto& [stored, level] : planes) EXPECT_EQ(fromPlanes.Recorded(stored), level) << int{stored};
  // The emulated PC keeps the levels themselves.
  const run::SnapshotColours asShown =
      run::ChooseSnapshotColours({PcVideoMode::EgaMono640x350, false, false, true, run::Phosphor::White, false});
  for (uint8_t level = 0; level < 4; ++level) EXPECT_EQ(asShown.Recorded(level), level);
  // Elsewhere a value is itself, within the palette.
  const run::SnapshotColours sixteen =
      run::ChooseSnapshotColours({PcVideoMode::Vga640x480, false, false, false, run::Phosphor::White, true});
  EXPECT_EQ(sixteen.Recorded(15), 15);
  EXPECT_EQ(sixteen.Recorded(16), 0);
}

TEST(SnapshotColoursTest, FourColourModesShowWhatTheirBiosLoads) {
  const auto palette = [](PcVideoMode mode, bool cga) {
    return PaletteOf(run::ChooseSnapshotColours({mode, false, cga, false, run::Phosphor::White, true}));
  };
  const std::vector<uint32_t> cyanMagentaWhite = {kBlack, 0x55FFFF, 0xFF55FF, kWhite};
  EXPECT_EQ(palette(PcVideoMode::Cga320, true), cyanMagentaWhite);
  EXPECT_EQ(palette(PcVideoMode::Cga320Grey, false), cyanMagentaWhite);
  EXPECT_EQ(palette(PcVideoMode::Cga320Grey, true), (std::vector<uint32_t>{kBlack, 0x55FFFF, 0xFF5555, kWhite}));
  const std::vector<uint32_t> vga256 = palette(PcVideoMode::Mcga320x200x256, false);
  ASSERT_EQ(vga256.size(), 256u);
  EXPECT_EQ(vga256[31], kWhite);  // the last of the greys
  EXPECT_EQ(vga256[32], 0x0000FFu);
  EXPECT_EQ(vga256[255], kBlack);
}

TEST(DosToneNotesTest, TonesComeBackInOrderAndAFullBufferIsSaidNotDropped) {
  static dos::ToneNotes notes;
  // A new divisor while the speaker sounds ends one tone and begins the next.
  notes.Note(true, 5966, 0, 1);
  notes.Note(false, 5966, 32, 1);
  notes.Note(true, 5966, 0, 2);
  dos::Tone tone{};
  ASSERT_TRUE(notes.NextTone(tone));
  EXPECT_EQ(tone.Mark, 1u);
  EXPECT_EQ(tone.Steps, 32u);
  EXPECT_FALSE(notes.NextTone(tone));  // the second still sounds
  notes.Note(false, 5966, 16, 9);
  ASSERT_TRUE(notes.NextTone(tone));
  EXPECT_EQ(tone.Mark, 2u);  // the snapshot shown when it began
  EXPECT_EQ(tone.Steps, 16u);
  // More tones than the speaker's queue and the keyboard buffer can give fit before they are read.
  for (uint32_t i = 0; i < 47; ++i) {
    notes.Note(true, static_cast<uint16_t>(100 + i), 0, i);
    notes.Note(false, static_cast<uint16_t>(100 + i), 1, i);
  }
  EXPECT_FALSE(notes.Lost());
  for (uint32_t i = 0; i < 47; ++i) {
    ASSERT_TRUE(notes.NextTone(tone));
    EXPECT_EQ(tone.Divisor, 100 + i);
  }
  // Beyond the room, the loss is known.
  for (uint32_t i = 0; i < dos::ToneNotes::kTones; ++i) {
    notes.Note(true, 100, 0, i);
    notes.Note(false, 100, 1, i);
  }
  EXPECT_TRUE(notes.Lost());
}

}  // namespace
}  // namespace beeldorama
