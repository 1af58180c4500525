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

}  // namespace

TestLayout LayoutFor(DisplayClass displayClass, uint8_t egaMemoryCode) {
  const uint32_t planeBytes = (egaMemoryCode + 1u) * kEgaPlaneStep;
  switch (displayClass) {
    case DisplayClass::Mda:
      return {
          {"MDA", UnitKind::Whole, 1, 4 * kKb, kTextStrip},
          PcVideoMode::Mono80, false, PcVideoMode::Mono80
      };
    case DisplayClass::Hercules:
      return {
          {"Hercules", UnitKind::Page, 2, 32 * kKb, kHerculesStrip},
          PcVideoMode::Mono80, true, PcVideoMode::Mono80
      };
    case DisplayClass::Cga:
      return {
          {"CGA", UnitKind::Whole, 1, 16 * kKb, kWideStrip},
          PcVideoMode::Cga640, false, PcVideoMode::Text80Colour
      };
    case DisplayClass::Ega:
      // A 64 KB EGA chains its planes in 640 x 350; 320 x 200 keeps them apart.
      if (egaMemoryCode == 0)
        return {
            {"EGA", UnitKind::Plane, 4, planeBytes, kNarrowStrip},
            PcVideoMode::Ega320,
            false,
            PcVideoMode::Text80Colour
        };
      return {
          {"EGA", UnitKind::Plane, 4, planeBytes, kWideStrip},
          PcVideoMode::Ega640x350,
          false,
          PcVideoMode::Text80Colour
      };
    case DisplayClass::EgaMono:
      return {
          {"EGA mono", UnitKind::Plane, 4, planeBytes, kWideStrip},
          PcVideoMode::EgaMono640x350,
          false,
          PcVideoMode::Mono80
      };
    case DisplayClass::Mcga:
      return {
          {"MCGA", UnitKind::Whole, 1, 64 * kKb, kMcgaStrip},
          PcVideoMode::Mcga320x200x256,
          false,
          PcVideoMode::Text80Colour
      };
    case DisplayClass::Vga:
      return {
          {"VGA", UnitKind::Plane, 4, 64 * kKb, kWideStrip},
          PcVideoMode::Vga640x480, false, PcVideoMode::Text80Colour
      };
    case DisplayClass::VgaMono:
      return {
          {"VGA mono", UnitKind::Plane, 4, 64 * kKb, kWideStrip},
          PcVideoMode::Vga640x480Mono,
          false,
          PcVideoMode::Mono80
      };
  }
  return {
      {"MDA", UnitKind::Whole, 1, 4 * kKb, kTextStrip},
      PcVideoMode::Mono80, false, PcVideoMode::Mono80
  };
}

}  // namespace beeldorama::memtest
