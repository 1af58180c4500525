// Turns the speaker's on, off and divisor changes into tones: the timer's divisor and the length
// in steps of 1/32 clock tick, as DOS counts them.
#pragma once

#include <functional>
#include <optional>

#include "pc/EmulatedPc.h"

namespace beeldorama::host {

class ToneLog {
public:
  // Told of each tone when it ends, with the mark (a snapshot number) taken when it began.
  using Sink = std::function<void(int mark, uint16_t divisor, uint32_t steps)>;
  explicit ToneLog(Sink sink) : sink_(std::move(sink)) {}

  void SpeakerChanged(const pc::SpeakerEvent& event, int mark);

private:
  struct Tone {
    pc::Nanoseconds Start;
    uint16_t Divisor;
    int Mark;
  };
  Sink sink_;
  std::optional<Tone> current_;
};

}  // namespace beeldorama::host
