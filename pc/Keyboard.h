// The BIOS keyboard buffer: fifteen keystrokes, further ones are dropped with no trace.
#pragma once

#include <array>
#include <cstddef>

#include "platform/Machine.h"

namespace beeldorama::pc {

class Keyboard {
public:
  static constexpr size_t kCapacity = 15;

  bool Push(Keystroke stroke) {
    if (count_ == kCapacity) return false;
    buffer_[(head_ + count_) % kCapacity] = stroke;
    ++count_;
    return true;
  }
  bool Empty() const { return count_ == 0; }
  Keystroke Pop() {
    const Keystroke stroke = buffer_[head_];
    head_ = (head_ + 1) % kCapacity;
    --count_;
    return stroke;
  }

private:
  std::array<Keystroke, kCapacity> buffer_{};
  size_t head_ = 0;
  size_t count_ = 0;
};

}  // namespace beeldorama::pc
