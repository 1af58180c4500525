// BEELDORAMA_KEYS on DOS, in the host's syntax: tokens separated by spaces, a group in
// parentheses typed at once.
#pragma once

#include <stdint.h>

#include "platform/Machine.h"

namespace beeldorama::dos {

class KeyScript {
public:
  static constexpr uint16_t kMostKeys = 256;
  static constexpr uint16_t kMostGroups = 256;

  // False with the offending token (NUL-terminated, cut to fit) when a token names no key, a group
  // is not closed, or the script holds more keys than fit.
  bool Parse(const char* text, char* badToken, uint16_t badTokenCapacity);

  uint16_t Groups() const { return groups_; }
  // The keys of group n: first and count.
  const Keystroke* Group(uint16_t n, uint16_t& count) const;

private:
  Keystroke keys_[kMostKeys] = {};
  uint16_t groupStart_[kMostGroups + 1] = {};
  uint16_t keyCount_ = 0;
  uint16_t groups_ = 0;
};

// A single token: a printable character, a key's name, Alt+<letter> or Ctrl+<letter>.
bool KeyByToken(const char* token, uint16_t length, Keystroke& stroke);

}  // namespace beeldorama::dos
