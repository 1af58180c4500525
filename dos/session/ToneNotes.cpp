#include "dos/session/ToneNotes.h"

namespace beeldorama::dos {

void ToneNotes::Note(bool on, uint16_t divisor, uint32_t steps, uint32_t mark) {
  if (on) {
    started_ = true;
    start_ = {mark, divisor, 0};
    return;
  }
  if (!started_) return;
  started_ = false;
  const uint16_t next = static_cast<uint16_t>((written_ + 1) % kTones);
  if (next == read_) {
    lost_ = true;
    return;
  }
  tones_[written_] = {start_.Mark, start_.Divisor, steps};
  written_ = next;
}

bool ToneNotes::NextTone(Tone& tone) {
  if (read_ == written_) return false;
  tone = tones_[read_];
  read_ = static_cast<uint16_t>((read_ + 1) % kTones);
  return true;
}

}  // namespace beeldorama::dos
