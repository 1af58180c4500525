// A held key's repeat, as a PC keyboard makes it at its power-on rate: the key pressed last
// repeats after half a second, 10.9 times a second, until it is let go.
#pragma once

#include <chrono>
#include <optional>

#include "pc/Clock.h"

namespace beeldorama::host {

class Typematic {
public:
  static constexpr pc::Nanoseconds kDelay = std::chrono::milliseconds(500);
  static constexpr pc::Nanoseconds kPeriod{static_cast<int64_t>(1e9 / 10.9)};

  // Any key pressed takes over the repeat, a modifier too, which repeats nothing.
  void Press(int key, pc::Nanoseconds now) {
    key_ = key;
    next_ = now + kDelay;
  }
  void Release(int key) {
    if (key_ == key) key_.reset();
  }
  void Stop() { key_.reset(); }

  // The repeats of Key() that fell due by now; the keyboard sends them all, the BIOS buffer
  // keeps what fits.
  int Due(pc::Nanoseconds now) {
    if (!key_ || now < next_) return 0;
    const auto count = static_cast<int>((now - next_) / kPeriod) + 1;
    next_ += count * kPeriod;
    return count;
  }
  std::optional<pc::Nanoseconds> NextRepeat() const {
    if (!key_) return std::nullopt;
    return next_;
  }
  int Key() const { return key_.value_or(-1); }

private:
  std::optional<int> key_;
  pc::Nanoseconds next_{0};
};

}  // namespace beeldorama::host
