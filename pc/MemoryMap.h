// Where a screen's dots and characters lie in the adapter's memory, mode by mode: the planes of
// the EGA and VGA, the CGA's and Hercules card's interleaved banks, the MCGA's bytes. Faults in
// the memory show on the screen through it, as they would on a real card.
#pragma once

#include <cstdint>
#include <optional>

#include "pc/Adapters.h"
#include "pc/VideoGeometry.h"

namespace beeldorama::pc {

struct MemoryBit {
  uint8_t Unit;  // plane or page
  uint32_t Offset;
  uint8_t Bit;
};

// A bit of what the screen shows: in graphics a dot's colour bit; in text X is the column, Y
// the row and Bit 0-7 the character's bits, 8-15 the attribute's.
struct ScreenBit {
  uint16_t X, Y;
  uint8_t Bit;
};

class MemoryMap {
public:
  MemoryMap(const AdapterModel& adapter, const VideoGeometry& geometry, bool herculesGraphics, uint8_t shownPage);

  std::optional<MemoryBit> OfScreen(ScreenBit at) const;
  std::optional<ScreenBit> OfMemory(MemoryBit at) const;

  enum class Layout : uint8_t { Text, Planar, Chained, Cga, Hercules, Linear8, Chain4, Linear1 };
  enum class Family : uint8_t { Cga, Ega, Mcga };

private:
  // From the CPU's address in the adapter's window to a unit and offset, and back.
  MemoryBit Place(uint32_t address, uint8_t bit) const;
  std::optional<uint32_t> Address(uint8_t unit, uint32_t offset) const;

  VideoGeometry geometry_;
  Layout layout_;
  Family family_;
  uint8_t bitsPerPixel_ = 1;
  uint8_t shownPage_;
  PcVideoMode mode_;
};

}  // namespace beeldorama::pc
