#include "memtest/TestLayouts.h"

namespace beeldorama::memtest {
namespace {

constexpr uint32_t kKb = 1024;
constexpr uint32_t kEgaPlaneStep = 16 * kKb;  // each step of the memory code adds 16 KB a plane

// The top eight dot rows of a mode: in the CGA's and Hercules card's interleaved memory these
// are the rows of the first bank (every second or fourth line), each a pitch apart.
constexpr ProgressStrip kTextStrip{StripCoding::TextCells, 1, 160, 80};
constexpr ProgressStrip kWideStrip{StripCoding::Bits, 8, 80, 80};
constexpr ProgressStrip kHerculesStrip{StripCoding::Bits, 8, 90, 80};
constexpr ProgressStrip kNarrowStrip{StripCoding::Bits, 8, 40, 40};
constexpr ProgressStrip kMcgaStrip{StripCoding::BytePerPixel, 8, 320, 40};

// Each display's layout; 0 bytes a unit: as the EGA's BIOS reports its memory.
struct LayoutRow {
  DisplayClass Class;
  bool ChainedEga;  // the row of a 64 KB EGA, whose 640 x 350 chains its planes: 320 x 200 keeps them apart
  TestLayout Layout;
};

// clang-format off
constexpr LayoutRow kLayouts[] = {
  // class                  64 KB   adapter     units          n  bytes      strip            test mode                            Hercules text mode
  {DisplayClass::Mda,      false, {{"MDA",      UnitKind::Whole, 1,  4 * kKb, kTextStrip},     PcVideoMode::Mono80,                 false, PcVideoMode::Mono80}},
  {DisplayClass::Hercules, false, {{"Hercules", UnitKind::Page,  2, 32 * kKb, kHerculesStrip}, PcVideoMode::Mono80,                 true,  PcVideoMode::Mono80}},
  {DisplayClass::Cga,      false, {{"CGA",      UnitKind::Whole, 1, 16 * kKb, kWideStrip},     PcVideoMode::Cga640,                 false, PcVideoMode::Text80Colour}},
  {DisplayClass::Ega,      true,  {{"EGA",      UnitKind::Plane, 4,        0, kNarrowStrip},   PcVideoMode::Ega320,                 false, PcVideoMode::Text80Colour}},
  {DisplayClass::Ega,      false, {{"EGA",      UnitKind::Plane, 4,        0, kWideStrip},     PcVideoMode::Ega640x350,             false, PcVideoMode::Text80Colour}},
  {DisplayClass::EgaMono,  false, {{"EGA mono", UnitKind::Plane, 4,        0, kWideStrip},     PcVideoMode::EgaMono640x350,         false, PcVideoMode::Mono80}},
  {DisplayClass::Mcga,     false, {{"MCGA",     UnitKind::Whole, 1, 64 * kKb, kMcgaStrip},     PcVideoMode::Mcga320x200x256,        false, PcVideoMode::Text80Colour}},
  {DisplayClass::Vga,      false, {{"VGA",      UnitKind::Plane, 4, 64 * kKb, kWideStrip},     PcVideoMode::Vga640x480,             false, PcVideoMode::Text80Colour}},
  {DisplayClass::VgaMono,  false, {{"VGA mono", UnitKind::Plane, 4, 64 * kKb, kWideStrip},     PcVideoMode::Vga640x480Mono,         false, PcVideoMode::Mono80}},
};
// clang-format on

}  // namespace

TestLayout LayoutFor(DisplayClass displayClass, uint8_t egaMemoryCode) {
  const bool chained = displayClass == DisplayClass::Ega && egaMemoryCode == 0;
  for (const LayoutRow& row : kLayouts) {
    if (row.Class != displayClass || row.ChainedEga != chained) continue;
    TestLayout layout = row.Layout;
    if (layout.Shape.UnitBytes == 0) layout.Shape.UnitBytes = (egaMemoryCode + 1u) * kEgaPlaneStep;
    return layout;
  }
  return kLayouts[0].Layout;
}

}  // namespace beeldorama::memtest
