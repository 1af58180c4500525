// The speaker seen rather than heard, in the window: each tone that starts lights a short flash
// around the PC's picture, where no sound plays or wherever the user asks for it. The PC's own
// screen, its memory and its snapshots, never show it. (The page flashes the same way from its
// own script, which knows its volume and whether it may play sound.)
#pragma once

#include <chrono>
#include <optional>

#include "host/Settings.h"
#include "pc/EmulatedPc.h"

namespace beeldorama::host {

// Long enough to be seen at the edge of sight, short enough not to hide the next key's answer.
inline constexpr pc::Nanoseconds kFlashLength = std::chrono::milliseconds(150);

class VisualBell {
public:
  explicit VisualBell(FlashChoice choice) : choice_(choice) {}

  // Whether this computer plays the speaker now; a silent one flashes unless told not to.
  void SetAudible(bool audible) { audible_ = audible; }
  bool Enabled() const { return choice_ == FlashChoice::Always || (choice_ == FlashChoice::WhereSilent && !audible_); }
  // A tone started at now; true when the flash has just lit.
  bool Ring(pc::Nanoseconds now) {
    if (!Enabled()) return false;
    const bool wasLit = until_.has_value();
    until_ = now + kFlashLength;
    return !wasLit;
  }
  // True when the flash went out by now, to be drawn away.
  bool Expire(pc::Nanoseconds now) {
    if (!until_ || now < *until_) return false;
    until_.reset();
    return true;
  }
  bool Lit() const { return until_.has_value(); }
  std::optional<pc::Nanoseconds> Deadline() const { return until_; }

private:
  FlashChoice choice_;
  bool audible_ = false;
  std::optional<pc::Nanoseconds> until_;
};

}  // namespace beeldorama::host
