// Turns the bytes a terminal sends for its keys into the keystrokes a PC keyboard gives, the CSI u
// sequences of the progressive keyboard protocol included. Pure:
// bytes and the time they arrived in, keystrokes out; nothing here touches a terminal.
#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "pc/Clock.h"
#include "platform/Machine.h"

namespace beeldorama::host {

struct KeySequence {
  std::string Bytes;
  Keystroke Stroke;
};

// What xterm, rxvt, the Linux console, screen and tmux send for the named keys, in both the
// normal and the application cursor mode.
const std::vector<KeySequence>& BuiltInKeySequences();

class KeyDecoder {
public:
  // How long a lone Esc waits for the rest of a sequence before it counts as the Esc key.
  static constexpr pc::Nanoseconds kEscapeWait = std::chrono::milliseconds(40);

  // Sequences that come first win over later ones with the same bytes; the built-in ones are
  // always known.
  explicit KeyDecoder(const std::vector<KeySequence>& extra = {});

  // Decodes bytes read at `now`, appending to `keys`; an unfinished sequence is held back.
  void Feed(std::string_view bytes, pc::Nanoseconds now, std::vector<Keystroke>& keys);
  // When the held bytes must be settled; none when nothing is held.
  std::optional<pc::Nanoseconds> Deadline() const;
  // Settles held bytes whose time is up: a lone Esc becomes the Esc key, anything else is dropped.
  void Expire(pc::Nanoseconds now, std::vector<Keystroke>& keys);

private:
  struct Step {
    size_t Length;                 // 0: unfinished, wait for more
    std::optional<Keystroke> Key;  // none: the bytes are dropped
  };
  Step DecodeOne(std::string_view bytes, bool settled) const;
  Step DecodeEscape(std::string_view bytes, bool settled) const;
  void Drain(bool settled, std::vector<Keystroke>& keys);

  std::vector<KeySequence> sequences_;
  std::string held_;
  pc::Nanoseconds heldSince_{0};
};

}  // namespace beeldorama::host
