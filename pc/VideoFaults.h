// Faults put into the emulated video memory, as a bad card has them: a data bit stuck over a
// range, a dead chip, an address line stuck, a bit that follows another. The memory test and
// the screens both see the memory through them.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "memtest/VideoRam.h"

namespace beeldorama::pc {

enum class VideoFaultKind : uint8_t { StuckBit, DeadChip, AddressLine, FollowsBit };

struct VideoFault {
  VideoFaultKind Kind;
  uint8_t Unit;    // plane or page
  uint8_t Bit;     // the data bit, or the address line
  uint8_t Level;   // the value a stuck bit or line has
  uint8_t Leader;  // the bit a following bit takes its value from
  uint32_t First;  // the offsets within the unit it covers
  uint32_t Last;
};

class VideoFaults {
public:
  VideoFaults() = default;
  explicit VideoFaults(std::vector<VideoFault> faults) : faults_(std::move(faults)) {}

  bool Empty() const { return faults_.empty(); }
  // The cell an access to offset reaches.
  uint32_t Cell(uint8_t unit, uint32_t offset) const;
  // The other offset that reaches the same cell, where an address line does not decode.
  std::optional<uint32_t> Alias(uint8_t unit, uint32_t cell) const;
  // The byte a cell holds once the bits of mask are stored over old.
  uint8_t Stored(uint8_t unit, uint32_t cell, uint8_t old, uint8_t written, uint8_t mask) const;

private:
  std::vector<VideoFault> faults_;
};

// A list of faults as BEELDORAMA_VIDEO_FAULTS gives it, for memory of that shape; null with
// problem (Dutch) when it does not parse or names memory the adapter does not have.
std::optional<std::vector<VideoFault>> ParseVideoFaults(std::string_view text, const memtest::VideoRamShape& shape,
                                                        std::string& problem);

inline constexpr const char* kVideoFaultChoices =
    "stuck:EENHEID.BIT=0|1[@VAN-TOT], chip:EENHEID.BIT, address:EENHEID.LIJN=0|1, follow:EENHEID.BIT=BIT[@VAN-TOT]";

}  // namespace beeldorama::pc
