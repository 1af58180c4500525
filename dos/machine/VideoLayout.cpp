#include "dos/machine/VideoLayout.h"

namespace beeldorama::dos {
namespace {

constexpr uint16_t kTextColourSegment = 0xB800;
constexpr uint16_t kMonoSegment = 0xB000;
constexpr uint16_t kGraphicsSegment = 0xA000;

// Which hardware a row of the table holds on, a bit each.
constexpr uint8_t On(VideoHardware hardware) { return static_cast<uint8_t>(1u << static_cast<uint8_t>(hardware)); }
constexpr uint8_t kAll = 0xFF;
constexpr uint8_t kFullPlanes = On(VideoHardware::EgaVga);
constexpr uint8_t kAnyPlanes = kFullPlanes | On(VideoHardware::Ega64k);

struct LayoutRow {
  uint8_t Hardware;
  VideoLayout Layout;
};

// DOS's columns on the BIOS mode's grids.
constexpr VideoLayout OnBiosMode(const BiosMode& shown, Layout kind, uint16_t segment, uint16_t bytesPerRow,
                                 uint8_t banks, uint8_t planes, bool chained = false) {
  return {shown.Mode, kind,        shown.Width, shown.Height, shown.Columns, shown.Rows,
          segment,    bytesPerRow, banks,       planes,       chained};
}
constexpr LayoutRow Row(uint8_t hardware, PcVideoMode mode, Layout kind, uint16_t segment, uint16_t bytesPerRow,
                        uint8_t banks, uint8_t planes, bool chained = false) {
  return {hardware, OnBiosMode(*FindBiosMode(mode), kind, segment, bytesPerRow, banks, planes, chained)};
}

// Every adapter's BIOS lays out the CGA's modes as the CGA does (the EGA and VGA by odd/even and
// CGA addressing). The EGA's and VGA's own modes are planes behind the graphics controller; the
// four-colour ones (the mono mode 0Fh, and 640 x 350 on a 64 KB EGA, which chains its planes in
// pairs, in 0Fh too) keep a pixel in planes 0 and 2. The MCGA's 640 x 480 is one bit a pixel in
// a single plane of its own; 320 x 200 with 256 colours goes through the BIOS.
// clang-format off
constexpr LayoutRow kLayouts[] = {
  //  hardware, mode, layout, segment, bytes a row, banks, planes (, chained)
    Row(kAll,                      PcVideoMode::Text40,          Layout::Text,      kTextColourSegment, 0,   1, 0),
    Row(kAll,                      PcVideoMode::Text40Colour,    Layout::Text,      kTextColourSegment, 0,   1, 0),
    Row(kAll,                      PcVideoMode::Text80,          Layout::Text,      kTextColourSegment, 0,   1, 0),
    Row(kAll,                      PcVideoMode::Text80Colour,    Layout::Text,      kTextColourSegment, 0,   1, 0),
    Row(kAll,                      PcVideoMode::Cga320,          Layout::TwoBits,   kTextColourSegment, 80,  2, 0),
    Row(kAll,                      PcVideoMode::Cga320Grey,      Layout::TwoBits,   kTextColourSegment, 80,  2, 0),
    Row(kAll,                      PcVideoMode::Cga640,          Layout::OneBit,    kTextColourSegment, 80,  2, 0),
    Row(kAll,                      PcVideoMode::Mono80,          Layout::Text,      kMonoSegment,       0,   1, 0),
    Row(kAnyPlanes,                PcVideoMode::Ega320,          Layout::Planes,    kGraphicsSegment,   40,  1, 4),
    Row(kAnyPlanes,                PcVideoMode::Ega640x200,      Layout::Planes,    kGraphicsSegment,   80,  1, 4),
    Row(kFullPlanes,               PcVideoMode::EgaMono640x350,  Layout::TwoPlanes, kGraphicsSegment,   80,  1, 2),
    Row(On(VideoHardware::Ega64k), PcVideoMode::EgaMono640x350,  Layout::TwoPlanes, kGraphicsSegment,   80,  1, 2, true),
    Row(kFullPlanes,               PcVideoMode::Ega640x350,      Layout::Planes,    kGraphicsSegment,   80,  1, 4),
    Row(On(VideoHardware::Ega64k), PcVideoMode::Ega640x350,      Layout::TwoPlanes, kGraphicsSegment,   80,  1, 2, true),
    Row(kFullPlanes,               PcVideoMode::Vga640x480Mono,  Layout::Planes,    kGraphicsSegment,   80,  1, 1),
    Row(On(VideoHardware::Mcga),   PcVideoMode::Vga640x480Mono,  Layout::OneBit,    kGraphicsSegment,   80,  1, 0),
    Row(kFullPlanes,               PcVideoMode::Vga640x480,      Layout::Planes,    kGraphicsSegment,   80,  1, 4),
    Row(kAll,                      PcVideoMode::Mcga320x200x256, Layout::Bios,      kGraphicsSegment,   320, 1, 0),
};
// clang-format on

bool IsMcga(DisplayCode code) {
  return code == DisplayCode::McgaColourDigital || code == DisplayCode::McgaMonoAnalog ||
         code == DisplayCode::McgaColourAnalog;
}

bool IsVga(DisplayCode code) { return code == DisplayCode::VgaColourAnalog || code == DisplayCode::VgaMonoAnalog; }

}  // namespace

const VideoLayout kHerculesPage = OnBiosMode(kHerculesGraphicsPage, Layout::OneBit, kMonoSegment, 90, 4, 0);

VideoHardware ClassifyVideoHardware(const EgaInformation& ega, DisplayCode code) {
  // The MCGA answers the display combination but has no graphics controller.
  if (IsMcga(code)) return VideoHardware::Mcga;
  if (IsVga(code)) return VideoHardware::EgaVga;
  if (ega.Present) return ega.MemoryCode == 0 ? VideoHardware::Ega64k : VideoHardware::EgaVga;
  return VideoHardware::Cga;
}

uint8_t PlaneColour(const VideoLayout& layout, uint8_t value) {
  if (layout.Kind != Layout::TwoPlanes) return value;
  // 0, 1, 2, 3 as 00h, 03h, 0Ch, 0Fh; 15, the glyphs' colour, as 3.
  return static_cast<uint8_t>(((value & 3) + (value & 2)) * 3);
}

const VideoLayout* FindVideoLayout(VideoHardware hardware, PcVideoMode mode) {
  for (const LayoutRow& row : kLayouts)
    if ((row.Hardware & On(hardware)) != 0 && row.Layout.Mode == mode) return &row.Layout;
  return nullptr;
}

}  // namespace beeldorama::dos
