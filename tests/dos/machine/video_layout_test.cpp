// The DOS build's video memory layouts: every mode each adapter's BIOS sets has one, text where the
// mode is text, and planes only where the adapter has a graphics controller.
#include <gtest/gtest.h>

#include <string>

#include "dos/machine/VideoLayout.h"
#include "pc/Adapters.h"
#include "pc/VideoGeometry.h"

namespace beeldorama::dos {
namespace {

VideoHardware HardwareOf(const pc::AdapterModel& adapter) {
  EgaInformation ega;
  if (adapter.AnswersEgaQuery) ega = {true, adapter.EgaMonoMonitor, adapter.EgaMemoryCode};
  return ClassifyVideoHardware(ega, adapter.DisplayCombination);
}

TEST(VideoLayoutTest, EveryModeOfEveryAdapterHasALayoutTextWhereTheModeIsTextAndPlanesOnlyBehindAGraphicsController) {
  for (const pc::AdapterModel& adapter : pc::Adapters()) {
    const VideoHardware hardware = HardwareOf(adapter);
    for (int number = 0; number < 32; ++number) {
      if ((adapter.VideoModes >> number & 1u) == 0) continue;
      const auto mode = static_cast<PcVideoMode>(number);
      SCOPED_TRACE(std::string(adapter.Name) + " mode " + std::to_string(number));
      const VideoLayout* layout = FindVideoLayout(hardware, mode);
      ASSERT_NE(layout, nullptr);
      const pc::VideoGeometry geometry = *pc::FindGeometry(mode);
      EXPECT_EQ(layout->Mode, mode);
      EXPECT_EQ(layout->Kind == Layout::Text, !geometry.Graphics);
      // The EGA and VGA answer AH=12h BL=10h; the CGA, the mono cards and the MCGA do not.
      if (BehindGraphicsController(*layout)) {
        EXPECT_TRUE(adapter.AnswersEgaQuery);
      }
    }
  }
}

struct LayoutCase {
  const char* Adapter;
  PcVideoMode Mode;
  Layout Kind;
  uint16_t Segment;
  uint16_t BytesPerRow;
  uint8_t Banks;
  uint8_t Planes;
};

// clang-format off
// Where each adapter keeps its pixels; the MCGA's 640 x 480 is one plane of its own, no EGA planes.
const LayoutCase kLayoutCases[] = {
    // adapter    mode                          layout             segment bytes banks planes
    {"mcga",     PcVideoMode::Vga640x480Mono,  Layout::OneBit,    0xA000, 80,   1,     0},
    {"mcga",     PcVideoMode::Cga320Grey,      Layout::TwoBits,   0xB800, 80,   2,     0},
    {"mcga",     PcVideoMode::Cga640,          Layout::OneBit,    0xB800, 80,   2,     0},
    {"mcga",     PcVideoMode::Text80,          Layout::Text,      0xB800,  0,   1,     0},
    {"vga",      PcVideoMode::Vga640x480Mono,  Layout::Planes,    0xA000, 80,   1,     1},
    {"vga",      PcVideoMode::Vga640x480,      Layout::Planes,    0xA000, 80,   1,     4},
    {"vga",      PcVideoMode::Cga320Grey,      Layout::TwoBits,   0xB800, 80,   2,     0},
    {"vga-mono", PcVideoMode::Vga640x480Mono,  Layout::Planes,    0xA000, 80,   1,     1},
    {"ega",      PcVideoMode::Ega320,          Layout::Planes,    0xA000, 40,   1,     4},
    {"ega",      PcVideoMode::Ega640x350,      Layout::Planes,    0xA000, 80,   1,     4},
    {"ega64",    PcVideoMode::Ega640x350,      Layout::TwoPlanes, 0xA000, 80,   1,     2},
    {"ega64",    PcVideoMode::Ega640x200,      Layout::Planes,    0xA000, 80,   1,     4},
    {"ega-mono", PcVideoMode::EgaMono640x350,  Layout::TwoPlanes, 0xA000, 80,   1,     2},
    {"ega-mono", PcVideoMode::Mono80,          Layout::Text,      0xB000,  0,   1,     0},
    {"vga-mono", PcVideoMode::EgaMono640x350,  Layout::TwoPlanes, 0xA000, 80,   1,     2},
    {"cga",      PcVideoMode::Cga320,          Layout::TwoBits,   0xB800, 80,   2,     0},
    {"cga",      PcVideoMode::Cga640,          Layout::OneBit,    0xB800, 80,   2,     0},
    {"hercules", PcVideoMode::Mono80,          Layout::Text,      0xB000,  0,   1,     0},
};
// clang-format on

TEST(VideoLayoutTest, EachAdapterKeepsItsPixelsWhereItsBiosPutsThem) {
  for (const LayoutCase& test : kLayoutCases) {
    SCOPED_TRACE(std::string(test.Adapter) + " mode " + std::to_string(static_cast<int>(test.Mode)));
    const VideoLayout* layout = FindVideoLayout(HardwareOf(*pc::FindAdapter(test.Adapter)), test.Mode);
    ASSERT_NE(layout, nullptr);
    EXPECT_EQ(layout->Kind, test.Kind);
    EXPECT_EQ(layout->Segment, test.Segment);
    EXPECT_EQ(layout->BytesPerRow, test.BytesPerRow);
    EXPECT_EQ(layout->Banks, test.Banks);
    EXPECT_EQ(layout->Planes, test.Planes);
  }
}

// Chained planes take a pixel's bit 0 in plane 0 or 1 and bit 1 in plane 2 or 3, by the byte's
// address, so each bit goes into both planes of its pair; more than 3 is the emulated PC's 3.
TEST(VideoLayoutTest, TwoPlanesPutEachBitOfAPixelIntoBothPlanesOfAPair) {
  const VideoLayout& chained = *FindVideoLayout(VideoHardware::Ega64k, PcVideoMode::Ega640x350);
  const uint8_t expected[][2] = {
      { 0, 0x00},
      { 1, 0x03},
      { 2, 0x0C},
      { 3, 0x0F},
      {15, 0x0F}
  };
  for (const auto& [value, planes] : expected) EXPECT_EQ(PlaneColour(chained, value), planes) << int{value};
  const VideoLayout& planar = *FindVideoLayout(VideoHardware::EgaVga, PcVideoMode::Ega640x350);
  EXPECT_EQ(PlaneColour(planar, 5), 5);
  EXPECT_EQ(ReadMap(chained, 1), 2);
  EXPECT_EQ(ReadMap(planar, 1), 1);
}

// Only the 64 KB EGA chains its planes in pairs, in both of its four-colour modes; with more
// memory mode 0Fh keeps planes 0 and 2 apart, where the colour compare can read them.
TEST(VideoLayoutTest, OnlyThe64KbEgaChainsItsPlanes) {
  struct ChainCase {
    const char* Adapter;
    PcVideoMode Mode;
    bool Chained;
  };
  const ChainCase cases[] = {
      {   "ega64",     PcVideoMode::Ega640x350,  true},
      {   "ega64", PcVideoMode::EgaMono640x350,  true},
      {"ega-mono", PcVideoMode::EgaMono640x350, false},
      {"vga-mono", PcVideoMode::EgaMono640x350, false},
      {     "ega",     PcVideoMode::Ega640x350, false},
  };
  for (const ChainCase& test : cases) {
    const VideoLayout* layout = FindVideoLayout(HardwareOf(*pc::FindAdapter(test.Adapter)), test.Mode);
    ASSERT_NE(layout, nullptr) << test.Adapter;
    EXPECT_EQ(layout->Chained, test.Chained) << test.Adapter << " mode " << static_cast<int>(test.Mode);
  }
}

TEST(VideoLayoutTest, RowsGoRoundTheBanks) {
  const VideoLayout& cga = *FindVideoLayout(VideoHardware::Cga, PcVideoMode::Cga640);
  EXPECT_EQ(RowOffset(cga, 0), 0);
  EXPECT_EQ(RowOffset(cga, 1), 0x2000);
  EXPECT_EQ(RowOffset(cga, 199), 0x2000 + 99 * 80);
  EXPECT_EQ(RowOffset(kHerculesPage, 5), 0x2000 + 90);
  EXPECT_EQ(RowOffset(kHerculesPage, 347), 3 * 0x2000 + 86 * 90);
  const VideoLayout& mcga = *FindVideoLayout(VideoHardware::Mcga, PcVideoMode::Vga640x480Mono);
  EXPECT_EQ(RowOffset(mcga, 479), 479 * 80);
}

}  // namespace
}  // namespace beeldorama::dos
