#include "dos/machine/VideoMemory.h"

#include "dos/Mda9x14Font.h"
#include "dos/machine/Bios.h"
#include "dos/machine/Hardware.h"
#include "dos/machine/Raster.h"
#include "dos/machine/VideoRows.h"
#include "dos/runtime/Scratch.h"

namespace beeldorama::dos {
namespace {

constexpr uint16_t kMonoSegment = 0xB000;
constexpr uint8_t kHerculesCellWidth = 9;
constexpr uint8_t kHerculesCellHeight = 14;

uint16_t TextPage() {
  SetFarSegment(kBiosDataSegment);
  return FarWord(kBiosPageOffset);
}

// The Hercules font lies where the data segment has no room for it: _font_paragraph paragraphs
// after the code segment's start (the linker script's; 0 in BEELD.COM). It holds eight columns;
// the ninth is the MDA's: the eighth again for the line characters C0h-DFh.
uint16_t FontRow(uint8_t character, uint8_t line) {
  const uint16_t at = static_cast<uint16_t>(reinterpret_cast<uintptr_t>(&kMda9x14[character * kMda9x14Height + line]));
  uint16_t segment;
  uint8_t row;
  asm("movw %%cs, %1\n\taddw $_font_paragraph, %1\n\tmovw %1, %%gs\n\tmovb %%gs:(%k2), %0"
      : "=q"(row), "=&r"(segment)
      : "r"(static_cast<uint32_t>(at)));
  const bool lineCharacter = character >= 0xC0 && character <= 0xDF;
  return static_cast<uint16_t>(row << 1 | (lineCharacter ? row & 1 : 0));
}

// Bits 6, 4, 2 and 0 of an index as bits 3 to 0: a byte's four two-bit pixels, one bit each.
struct PairsToNibble {
  uint8_t Bits[0x56];
  constexpr PairsToNibble() : Bits() {
    for (uint8_t i = 0; i < sizeof Bits; ++i)
      Bits[i] = static_cast<uint8_t>((i >> 3 & 8) | (i >> 2 & 4) | (i >> 1 & 2) | (i & 1));
  }
  constexpr uint8_t operator[](uint8_t i) const { return Bits[i]; }
};
constexpr PairsToNibble kPairsToNibble;

// Matches from the bytes read first (flipped by low) kept where those read through FS from offset
// on, flipped by high, are set too; four bytes at a time, count of them. scasl only steps DI on
// (ES is the data segment, as for every string move the compiler makes).
inline void MatchSecondPlane(uint16_t offset, uint8_t* matches, uint16_t count, uint32_t low, uint32_t high) {
  asm volatile(
      "1:\n\tfs lodsl\n\txorl %4, %%eax\n\txorl %3, (%%di)\n\tandl %%eax, (%%di)"
      "\n\tscasl\n\tloop 1b"
      : "+S"(offset), "+D"(matches), "+c"(count)
      : "r"(low), "r"(high)
      : "eax", "memory");
}

}  // namespace

extern "C" {
RasterTarget rasterTarget;
}

void VideoMemory::Select(const VideoLayout* layout) {
  Release();
  layout_ = layout;
  if (!Graphics() || layout->Kind == Layout::Bios) return;
  RasterTarget& target = rasterTarget;
  const bool twoBits = layout->Kind == Layout::TwoBits;
  target.Segment = layout->Segment;
  target.Width = layout->Width;
  target.Height = layout->Height;
  target.FillRowBytes = static_cast<uint16_t>((layout->Width + 7) / 8);
  target.Planes = layout->Chained ? 2 : BehindGraphicsController(*layout);
  // Four colours in planes 0 and 2 only: the others may hold anything.
  target.ComparePlanes = layout->Kind == Layout::TwoPlanes ? 0x05 : 0x0F;
  target.Shift = twoBits ? 2 : 3;
  for (uint8_t x = 0; x < 8; ++x) {
    const uint8_t bit = twoBits ? static_cast<uint8_t>((x & 3) * 2) : x;
    target.First[x] = static_cast<uint8_t>(0xFF >> bit);
    target.Last[x] = static_cast<uint8_t>(0xFF << (8 - bit - (twoBits ? 2 : 1)));
  }
  UseScratchSegment();
  for (uint16_t y = 0; y < layout->Height; ++y)
    SetScratchWord(static_cast<uint16_t>(kScratchRasterRows + y * 2), RowOffset(*layout, y));
}

void VideoMemory::SetRasterColour(uint8_t colour) {
  if (BehindGraphicsController(*layout_))
    ArmPlanes(colour);
  else if (layout_->Kind == Layout::TwoBits)
    rasterTarget.Pattern = static_cast<uint8_t>((colour & 3) * 0x55);
  else
    rasterTarget.Pattern = colour & 1 ? 0xFF : 0x00;
}

void VideoMemory::Release() {
  if (!armed_) return;
  OutWord(kGraphicsIndex, kEnableSetReset);
  OutWord(kGraphicsIndex, 0xFF00 | kBitMask);
  armed_ = false;
}

// Write mode 0 with set/reset on every plane: the colour comes from the controller, the bit
// mask picks the dots, whatever byte the processor writes.
void VideoMemory::ArmPlanes(uint8_t colour) {
  if (!armed_) {
    OutWord(kGraphicsIndex, 0x0F00 | kEnableSetReset);
    armed_ = true;
    armedColour_ = static_cast<uint8_t>(~colour);
  }
  if (colour != armedColour_) {
    OutWord(kGraphicsIndex, static_cast<uint16_t>(PlaneColour(*layout_, colour) << 8 | kSetReset));
    armedColour_ = colour;
  }
}

void VideoMemory::WritePixel(uint16_t x, uint16_t y, uint8_t colour) {
  if (!Graphics() || x >= layout_->Width || y >= layout_->Height) return;
  SetFarSegment(layout_->Segment);
  const uint16_t row = RowOffset(*layout_, y);
  switch (layout_->Kind) {
    case Layout::TwoBits: {
      const uint16_t at = static_cast<uint16_t>(row + (x >> 2));
      const uint8_t shift = static_cast<uint8_t>((3 - (x & 3)) * 2);
      SetFarByte(at, static_cast<uint8_t>((FarByte(at) & ~(3 << shift)) | (colour & 3) << shift));
      return;
    }
    case Layout::OneBit: {
      const uint16_t at = static_cast<uint16_t>(row + (x >> 3));
      const uint8_t bit = static_cast<uint8_t>(0x80 >> (x & 7));
      SetFarByte(at, static_cast<uint8_t>(colour & 1 ? FarByte(at) | bit : FarByte(at) & ~bit));
      return;
    }
    case Layout::Planes:
    case Layout::TwoPlanes:
      ArmPlanes(colour);
      OutWord(kGraphicsIndex, static_cast<uint16_t>((0x80 >> (x & 7)) << 8 | kBitMask));
      TouchFarByte(static_cast<uint16_t>(row + (x >> 3)));
      return;
    case Layout::Bios: {
      Release();
      Registers r;
      r.Ax = FunctionAx(VideoFunction::WritePixel, colour);
      r.Cx = x;
      r.Dx = y;
      Interrupt0x10(r);
      return;
    }
    case Layout::Text:
      return;
  }
}

uint8_t VideoMemory::ReadPixel(uint16_t x, uint16_t y) {
  if (!Graphics() || x >= layout_->Width || y >= layout_->Height) return 0;
  SetFarSegment(layout_->Segment);
  const uint16_t row = RowOffset(*layout_, y);
  switch (layout_->Kind) {
    case Layout::TwoBits:
      return static_cast<uint8_t>(FarByte(static_cast<uint16_t>(row + (x >> 2))) >> ((3 - (x & 3)) * 2) & 3);
    case Layout::OneBit:
      return static_cast<uint8_t>(FarByte(static_cast<uint16_t>(row + (x >> 3))) >> (7 - (x & 7)) & 1);
    case Layout::Planes:
    case Layout::TwoPlanes: {
      const uint16_t at = static_cast<uint16_t>(row + (x >> 3));
      const uint8_t shift = static_cast<uint8_t>(7 - (x & 7));
      uint8_t value = 0;
      for (uint8_t plane = 0; plane < layout_->Planes; ++plane) {
        OutWord(kGraphicsIndex, static_cast<uint16_t>(ReadMap(*layout_, plane) << 8 | kReadMapSelect));
        value = static_cast<uint8_t>(value | ((FarByte(at) >> shift) & 1) << plane);
      }
      return value;
    }
    case Layout::Bios: {
      Release();
      Registers r;
      r.Ax = FunctionAx(VideoFunction::ReadPixel);
      r.Cx = x;
      r.Dx = y;
      Interrupt0x10(r);
      return static_cast<uint8_t>(r.Ax);
    }
    case Layout::Text:
      break;
  }
  return 0;
}

void VideoMemory::FillRun(uint16_t y, uint16_t x0, uint16_t x1, uint8_t colour) {
  if (!Graphics() || y >= layout_->Height || x0 > x1 || x0 >= layout_->Width) return;
  if (x1 >= layout_->Width) x1 = static_cast<uint16_t>(layout_->Width - 1);
  if (layout_->Kind == Layout::Bios) {
    for (uint16_t x = x0; x <= x1; ++x) WritePixel(x, y, colour);
    return;
  }
  SetRasterColour(colour);
  RasterSpan(y, x0, x1);
}

bool VideoMemory::DrawLine(int16_t x0, int16_t y0, int16_t x1, int16_t y1, uint8_t colour) {
  // The BIOS's pixels, and lines cut at the edges, are drawn by the display service, a call each.
  if (!Graphics() || layout_->Kind == Layout::Bios) return false;
  const auto onScreen = [this](int16_t x, int16_t y) {
    return static_cast<uint16_t>(x) < layout_->Width && static_cast<uint16_t>(y) < layout_->Height;
  };
  if (!onScreen(x0, y0) || !onScreen(x1, y1)) return false;
  SetRasterColour(colour);
  if (x0 <= x1)
    RasterLine(static_cast<uint16_t>(x0), static_cast<uint16_t>(y0), static_cast<uint16_t>(x1),
               static_cast<uint16_t>(y1));
  else
    RasterLine(static_cast<uint16_t>(x1), static_cast<uint16_t>(y1), static_cast<uint16_t>(x0),
               static_cast<uint16_t>(y0));
  return true;
}

bool VideoMemory::RunFill(FillRows& fill) {
  if (!Graphics() || layout_->Kind == Layout::Bios) return false;
  SetRasterColour(fill.Fill);
  rasterTarget.CompareColour = PlaneColour(*layout_, fill.Border);
  rasterTarget.Fill = fill;
  RasterFill();
  fill = rasterTarget.Fill;
  return true;
}

void VideoMemory::MatchRow(uint16_t y, uint8_t colour, uint8_t* matches) {
  const uint16_t bytes = static_cast<uint16_t>((layout_->Width + 7) / 8);
  switch (layout_->Kind) {
    case Layout::Planes:
    case Layout::OneBit:
    case Layout::TwoPlanes: {
      Layout kind = layout_->Kind;
      SetFarSegment(layout_->Segment);
      const uint16_t row = RowOffset(*layout_, y);
      if (kind == Layout::Planes) {
        OutWord(kGraphicsIndex, static_cast<uint16_t>(colour << 8 | kColourCompare));
        OutWord(kGraphicsIndex, 0x0F00 | kColourDontCare);
        OutWord(kGraphicsIndex, kReadModeCompare << 8 | kGraphicsMode);
      }
      // Two planes: read map 0 gives bit 0 of each pixel (plane 0 at even bytes, and where
      // chained plane 1 at odd ones), read map 2 bit 1. The colour compare cannot serve there:
      // chained, its latches hold an even and an odd byte at once.
      if (kind == Layout::TwoPlanes) OutWord(kGraphicsIndex, kReadMapSelect);
      CopyFromFar(layout_->Segment, row, matches, bytes);
      // Opaque from here, so that GCC does not copy the string move into each kind's branch.
      asm("" : "+q"(kind));
      if (kind == Layout::Planes) {
        OutWord(kGraphicsIndex, kGraphicsMode);
        return;
      }
      if (kind == Layout::TwoPlanes) {
        OutWord(kGraphicsIndex, 2 << 8 | kReadMapSelect);
        // All bits set where the colour's bit is clear; a row of 640 pixels is 20 such groups.
        MatchSecondPlane(row, matches, static_cast<uint16_t>(bytes / 4), (colour & 1) - 1u, (colour >> 1 & 1) - 1u);
        return;
      }
      // One bit a pixel: the pixels of colour 0 are the clear bits.
      if ((colour & 1) == 0)
        for (uint16_t i = 0; i < bytes; ++i) matches[i] = static_cast<uint8_t>(~matches[i]);
      return;
    }
    case Layout::TwoBits: {
      SetFarSegment(layout_->Segment);
      const uint16_t row = RowOffset(*layout_, y);
      const uint8_t pattern = static_cast<uint8_t>((colour & 3) * 0x55);
      // A pixel matches where both its bits equal the colour's: its low bit of the pair is then
      // set in the mask, four of them a byte, gathered into a nibble.
      const auto nibble = [pattern](uint8_t pixels) {
        const uint8_t differ = static_cast<uint8_t>(pixels ^ pattern);
        return kPairsToNibble[static_cast<uint8_t>(~(differ | differ >> 1)) & 0x55];
      };
      for (uint16_t i = 0; i < bytes; ++i) {
        const uint16_t at = static_cast<uint16_t>(row + i * 2);
        matches[i] = static_cast<uint8_t>(nibble(FarByte(at)) << 4 | nibble(FarByte(static_cast<uint16_t>(at + 1))));
      }
      return;
    }
    case Layout::Bios:
    case Layout::Text:
      break;
  }
  for (uint16_t i = 0; i < bytes; ++i) matches[i] = 0;
  for (uint16_t x = 0; x < layout_->Width; ++x)
    if (ReadPixel(x, y) == colour) matches[x >> 3] = static_cast<uint8_t>(matches[x >> 3] | (0x80 >> (x & 7)));
}

void VideoMemory::ReadRow(uint16_t y, uint8_t* values) {
  if (ReadVideoRow(*layout_, y, values)) return;
  for (uint16_t x = 0; x < layout_->Width; ++x) values[x] = ReadPixel(x, y);
}

void VideoMemory::WriteCell(uint8_t row, uint8_t column, CharacterCell cell) {
  const uint16_t at = static_cast<uint16_t>(TextPage() + (row * layout_->Columns + column) * 2);
  SetFarSegment(layout_->Segment);
  SetFarWord(at, static_cast<uint16_t>(cell.Attribute << 8 | cell.Character));
}

CharacterCell VideoMemory::ReadCell(uint8_t row, uint8_t column) {
  const uint16_t at = static_cast<uint16_t>(TextPage() + (row * layout_->Columns + column) * 2);
  SetFarSegment(layout_->Segment);
  const uint16_t word = FarWord(at);
  return {static_cast<uint8_t>(word), static_cast<uint8_t>(word >> 8)};
}

void VideoMemory::ReadTextRow(uint8_t row, uint8_t* cells) {
  const uint16_t bytes = static_cast<uint16_t>(layout_->Columns * 2);
  CopyFromFar(layout_->Segment, static_cast<uint16_t>(TextPage() + row * bytes), cells, bytes);
}

void VideoMemory::DrawHerculesGlyph(uint8_t row, uint8_t column, uint8_t character, uint8_t ink) {
  const uint16_t x = static_cast<uint16_t>(column * kHerculesCellWidth);
  for (uint8_t line = 0; line < kHerculesCellHeight; ++line) {
    const uint16_t y = static_cast<uint16_t>(row * kHerculesCellHeight + line);
    if (y >= kHerculesPage.Height) break;
    const uint16_t dots = ink & 1 ? FontRow(character, line) : 0;
    // Nine dots over two bytes: the glyph's bits, shifted to the cell's place.
    SetFarSegment(kMonoSegment);
    const uint16_t at = static_cast<uint16_t>(RowOffset(*layout_, y) + (x >> 3));
    const uint8_t shift = static_cast<uint8_t>(x & 7);
    // shift is at most 7, so the nine dots always lie within two bytes.
    const uint16_t cellMask = static_cast<uint16_t>(0x1FF << (7 - shift));
    const uint16_t cellDots = static_cast<uint16_t>((dots & 0x1FF) << (7 - shift));
    uint16_t bytes = static_cast<uint16_t>(FarByte(at) << 8 | FarByte(static_cast<uint16_t>(at + 1)));
    bytes = static_cast<uint16_t>((bytes & ~cellMask) | cellDots);
    SetFarByte(at, static_cast<uint8_t>(bytes >> 8));
    SetFarByte(static_cast<uint16_t>(at + 1), static_cast<uint8_t>(bytes));
  }
}

void VideoMemory::ScrollHercules(uint8_t top, uint8_t bottom, uint8_t lines, uint8_t blank) {
  if (top > bottom || bottom >= kHerculesPage.Rows) return;
  const uint16_t height = static_cast<uint16_t>(bottom - top + 1);
  if (lines == 0 || lines > height) lines = static_cast<uint8_t>(height);
  const uint16_t firstY = static_cast<uint16_t>(top * kHerculesCellHeight);
  uint16_t endY = static_cast<uint16_t>((bottom + 1) * kHerculesCellHeight);
  if (endY > kHerculesPage.Height) endY = kHerculesPage.Height;
  const uint16_t shift = static_cast<uint16_t>(lines * kHerculesCellHeight);
  SetFarSegment(kMonoSegment);
  for (uint16_t y = firstY; y < endY; ++y) {
    const uint16_t target = RowOffset(*layout_, y);
    if (y + shift < endY) {
      const uint16_t source = RowOffset(*layout_, static_cast<uint16_t>(y + shift));
      for (uint16_t i = 0; i < kHerculesPage.BytesPerRow; ++i)
        SetFarByte(static_cast<uint16_t>(target + i), FarByte(static_cast<uint16_t>(source + i)));
    } else {
      FillFar(kMonoSegment, target, blank & 1 ? 0xFF : 0x00, kHerculesPage.BytesPerRow);
    }
  }
}

uint32_t VideoMemory::Checksum() {
  uint32_t sum = 2166136261u;
  if (layout_ == nullptr) return sum;
  SumVideoMemory(*layout_, layout_->Kind == Layout::Text ? TextPage() : 0, sum);
  return sum;
}

}  // namespace beeldorama::dos
