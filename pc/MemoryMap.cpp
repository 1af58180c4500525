/*
 * Translates between what the screen shows (a dot or a character cell, plus one bit of its value)
 * and the video memory bit that holds it, given as unit, offset and bit. The constructor settles
 * the family and layout, which both directions then switch on. OfScreen and OfMemory are inverses,
 * so a change to one layout's arithmetic must be made in both. Text and CGA layouts work with a
 * CGA-style address, which Place and Address turn into the family's own storage and back. Memory
 * that shows nothing gives an empty result.
 */
#include "pc/MemoryMap.h"

namespace beeldorama::pc {
namespace {

constexpr uint32_t kCgaBank = 0x2000;
constexpr uint32_t kCgaPitch = 80;
constexpr uint32_t kHerculesBank = 0x2000;
constexpr uint32_t kHerculesPitch = 90;
constexpr uint32_t kHerculesBanks = 4;
// The MCGA's 64 KB answer at A000h; its B800h window is the upper half.
constexpr uint32_t kMcgaTextBase = 0x8000;

// The EGA query is tested first, so an adapter that answers it is treated as planar whatever its
// display code. Whatever matches neither test falls to the CGA family, with one flat unit.
MemoryMap::Family FamilyOf(const AdapterModel& adapter) {
  if (adapter.AnswersEgaQuery) return MemoryMap::Family::Ega;
  if (adapter.DisplayCombination == DisplayCode::McgaColourAnalog ||
      adapter.DisplayCombination == DisplayCode::McgaColourDigital ||
      adapter.DisplayCombination == DisplayCode::McgaMonoAnalog)
    return MemoryMap::Family::Mcga;
  return MemoryMap::Family::Cga;
}

}  // namespace

MemoryMap::MemoryMap(const AdapterModel& adapter, const VideoGeometry& geometry, bool herculesGraphics,
                     uint8_t shownPage)
    : geometry_(geometry), family_(FamilyOf(adapter)), shownPage_(shownPage), mode_(geometry.Mode) {
  // The flag outranks the geometry: while it is set, neither geometry.Graphics nor the mode has a
  // say in the layout.
  if (herculesGraphics) {
    layout_ = Layout::Hercules;
    return;
  }
  if (!geometry.Graphics) {
    layout_ = Layout::Text;
    return;
  }
  switch (geometry.Mode) {
    case PcVideoMode::Cga320:
    case PcVideoMode::Cga320Grey:
      layout_ = Layout::Cga;
      bitsPerPixel_ = 2;
      break;
    // bitsPerPixel_ stays at its initial value here, which has to be 1 for the x * bitsPerPixel_ /
    // 8 in OfScreen.
    case PcVideoMode::Cga640:
      layout_ = Layout::Cga;
      break;
    case PcVideoMode::Mcga320x200x256:
      layout_ = family_ == Family::Mcga ? Layout::Linear8 : Layout::Chain4;
      bitsPerPixel_ = 8;
      break;
    case PcVideoMode::Vga640x480Mono:
      layout_ = family_ == Family::Mcga ? Layout::Linear1 : Layout::Planar;
      break;
    case PcVideoMode::Ega640x350:
      // With 64 KB the EGA chains planes 0/1 and 2/3, even and odd bytes.
      layout_ = adapter.EgaMemoryCode == 0 ? Layout::Chained : Layout::Planar;
      break;
    default:
      layout_ = Layout::Planar;
      break;
  }
}

MemoryBit MemoryMap::Place(uint32_t address, uint8_t bit) const {
  switch (family_) {
    // Address 5 becomes plane 1, offset 4: the low bit picks the plane and is cleared from the
    // offset, leaving odd offsets unused.
    case Family::Ega:
      // Odd and even bytes go to planes 1 and 0 in the CGA's modes and the text modes.
      return {static_cast<uint8_t>(address & 1u), address & ~1u, bit};
    case Family::Mcga:
      return {0, kMcgaTextBase + address, bit};
    case Family::Cga:
      break;
  }
  return {0, address, bit};
}

// Undoes Place: plane 1, offset 4 gives address 5 again. Places that Place can't produce, such as
// planes 2 and 3 or odd offsets on an EGA, give nothing. There is no upper limit here, so callers
// check the range.
std::optional<uint32_t> MemoryMap::Address(uint8_t unit, uint32_t offset) const {
  switch (family_) {
    case Family::Ega:
      if (unit > 1 || (offset & 1u) != 0) return std::nullopt;
      return offset | unit;
    case Family::Mcga:
      if (unit != 0 || offset < kMcgaTextBase) return std::nullopt;
      return offset - kMcgaTextBase;
    case Family::Cga:
      break;
  }
  if (unit != 0) return std::nullopt;
  return offset;
}

std::optional<MemoryBit> MemoryMap::OfScreen(ScreenBit at) const {
  const uint32_t x = at.X, y = at.Y;
  const uint8_t dotBit = static_cast<uint8_t>(7 - x % 8);
  switch (layout_) {
    case Layout::Text: {
      // X and Y are a column and a row here. Bits 0 to 7 lie in the cell's even byte and 8 to 15
      // in the odd byte after it.
      const uint32_t cell = y * geometry_.Columns + x;
      return Place(cell * 2 + (at.Bit >= 8 ? 1 : 0), static_cast<uint8_t>(at.Bit & 7));
    }
    case Layout::Planar: {
      uint8_t plane = at.Bit;
      // The mono modes keep their two bits in planes 0 and 2.
      if (mode_ == PcVideoMode::EgaMono640x350) plane = at.Bit == 0 ? 0 : 2;
      return MemoryBit{plane, y * (geometry_.Width / 8u) + x / 8, dotBit};
    }
    case Layout::Chained: {
      // Byte 3 of the picture with colour bit 1 lands in plane 3 at offset 1: parity picks within
      // a pair of planes, the colour bit picks the pair.
      const uint32_t address = y * (geometry_.Width / 8u) + x / 8;
      return MemoryBit{static_cast<uint8_t>((address & 1u) + 2 * at.Bit), address >> 1, dotBit};
    }
    case Layout::Cga: {
      // Odd rows lie in the second bank. In a 320 mode, x 5, y 3 gives 0x2000 + 80 + 1 = 0x2051,
      // and its two bits are 4 and 5, as the leftmost pixel has the highest bits.
      const uint32_t address = (y & 1u) * kCgaBank + (y >> 1) * kCgaPitch + x * bitsPerPixel_ / 8;
      const uint8_t bit = bitsPerPixel_ == 2 ? static_cast<uint8_t>(6 - 2 * (x % 4) + at.Bit) : dotBit;
      return Place(address, bit);
    }
    case Layout::Hercules:
      // Four banks interleave the rows: x 10, y 5 is bank 1, second row, so 0x2000 + 90 + 1 =
      // 0x205B, bit 5.
      return MemoryBit{shownPage_, (y % kHerculesBanks) * kHerculesBank + (y / kHerculesBanks) * kHerculesPitch + x / 8,
                       dotBit};
    case Layout::Linear8:
      return MemoryBit{0, y * geometry_.Width + x, at.Bit};
    case Layout::Chain4: {
      // On a 320-dot row, x 2, y 1 is address 322, so plane 2, offset 320.
      const uint32_t address = y * geometry_.Width + x;
      return MemoryBit{static_cast<uint8_t>(address & 3u), address & ~3u, at.Bit};
    }
    case Layout::Linear1:
      return MemoryBit{0, y * (geometry_.Width / 8u) + x / 8, dotBit};
  }
  return std::nullopt;
}

std::optional<ScreenBit> MemoryMap::OfMemory(MemoryBit at) const {
  // Shared by the layouts with one bit per dot in plain rows. The memory bit sets the column,
  // while the bit argument is the colour bit to report.
  const auto dot = [&](uint32_t address, uint32_t pitch, uint8_t bit) -> std::optional<ScreenBit> {
    const uint32_t y = address / pitch;
    const uint32_t x = (address % pitch) * 8 + 7 - at.Bit;
    if (y >= geometry_.Height || x >= geometry_.Width) return std::nullopt;
    return ScreenBit{static_cast<uint16_t>(x), static_cast<uint16_t>(y), bit};
  };
  switch (layout_) {
    case Layout::Text: {
      const std::optional<uint32_t> address = Address(at.Unit, at.Offset);
      if (!address) return std::nullopt;
      const uint32_t cell = *address / 2;
      if (cell >= static_cast<uint32_t>(geometry_.Columns) * geometry_.Rows) return std::nullopt;
      return ScreenBit{static_cast<uint16_t>(cell % geometry_.Columns), static_cast<uint16_t>(cell / geometry_.Columns),
                       static_cast<uint8_t>(at.Bit + ((*address & 1u) != 0 ? 8 : 0))};
    }
    case Layout::Planar: {
      uint8_t colourBit = at.Unit;
      if (mode_ == PcVideoMode::EgaMono640x350) {
        if (at.Unit != 0 && at.Unit != 2) return std::nullopt;
        colourBit = at.Unit / 2;
      }
      // A plane counts only if the mode's colours reach it: with a MaxPixel of 1, plane 1 and up
      // show nothing.
      if (colourBit > 3 || (geometry_.MaxPixel >> colourBit) == 0) return std::nullopt;
      return dot(at.Offset, geometry_.Width / 8u, colourBit);
    }
    case Layout::Chained:
      if (at.Unit > 3) return std::nullopt;
      return dot(at.Offset * 2 + (at.Unit & 1u), geometry_.Width / 8u, static_cast<uint8_t>(at.Unit >> 1));
    case Layout::Cga: {
      const std::optional<uint32_t> address = Address(at.Unit, at.Offset);
      // Without the limit, address 0x4000 would come out as row 2, a row that already has its own
      // memory.
      if (!address || *address >= 2 * kCgaBank) return std::nullopt;
      const uint32_t inBank = *address % kCgaBank;
      const uint32_t y = (inBank / kCgaPitch) * 2 + *address / kCgaBank;
      // Each bank has spare bytes after its last row: in-bank offset 8000 gives y 200, below a
      // 200-line screen.
      if (y >= geometry_.Height) return std::nullopt;
      const uint32_t column = inBank % kCgaPitch;
      if (bitsPerPixel_ == 2)
        return ScreenBit{static_cast<uint16_t>(column * 4 + (7 - at.Bit) / 2), static_cast<uint16_t>(y),
                         static_cast<uint8_t>(at.Bit & 1u)};
      return ScreenBit{static_cast<uint16_t>(column * 8 + 7 - at.Bit), static_cast<uint16_t>(y), 0};
    }
    case Layout::Hercules: {
      // Only the page on display maps to the screen; the same offset in another unit shows
      // nothing.
      if (at.Unit != shownPage_ || at.Offset >= kHerculesBanks * kHerculesBank) return std::nullopt;
      const uint32_t inBank = at.Offset % kHerculesBank;
      const uint32_t y = (inBank / kHerculesPitch) * kHerculesBanks + at.Offset / kHerculesBank;
      const uint32_t x = (inBank % kHerculesPitch) * 8 + 7 - at.Bit;
      if (y >= geometry_.Height || x >= geometry_.Width) return std::nullopt;
      return ScreenBit{static_cast<uint16_t>(x), static_cast<uint16_t>(y), 0};
    }
    case Layout::Linear8:
    case Layout::Chain4: {
      if (layout_ == Layout::Linear8 ? at.Unit != 0 : (at.Unit > 3 || (at.Offset & 3u) != 0)) return std::nullopt;
      const uint32_t address = at.Offset | (layout_ == Layout::Chain4 ? at.Unit : 0u);
      const uint32_t y = address / geometry_.Width;
      if (y >= geometry_.Height) return std::nullopt;
      return ScreenBit{static_cast<uint16_t>(address % geometry_.Width), static_cast<uint16_t>(y), at.Bit};
    }
    case Layout::Linear1:
      if (at.Unit != 0) return std::nullopt;
      return dot(at.Offset, geometry_.Width / 8u, 0);
  }
  return std::nullopt;
}

}  // namespace beeldorama::pc
