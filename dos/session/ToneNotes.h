// The speaker's tones, noted by the timer interrupt as each ends and read back outside it.
#pragma once

#include <stdint.h>

namespace beeldorama::dos {

struct Tone {
  uint32_t Mark;  // the snapshot shown when it began
  uint16_t Divisor;
  uint32_t Steps;  // of 1/32 tick
};

class ToneNotes {
public:
  // From the interrupt handler: the speaker began a tone (on, or a new divisor while on) or
  // stopped one after so many steps.
  void Note(bool on, uint16_t divisor, uint32_t steps, uint32_t mark);
  // The next tone that has ended; false when none has.
  bool NextTone(Tone& tone);
  // A tone ended when there was no room for it, so NextTone misses it.
  bool Lost() const { return lost_; }

  // The speaker's queue holds 32 tones, and the keyboard buffer 15 keys that may each queue a
  // refusal beep before the program finds the keyboard empty and the tones are read.
  static constexpr uint16_t kTones = 64;

private:
  Tone tones_[kTones] = {};
  volatile uint16_t written_ = 0;
  uint16_t read_ = 0;
  volatile bool lost_ = false;
  bool started_ = false;
  Tone start_ = {};
};

}  // namespace beeldorama::dos
