// A line or a small file put together in a fixed buffer, cut off when it is full.
#pragma once

#include <stdint.h>

namespace beeldorama::dos {

template <uint16_t Capacity>
class TextBuffer {
public:
  TextBuffer& Add(const char* text) {
    while (*text != '\0') AddCharacter(*text++);
    return *this;
  }
  TextBuffer& AddCharacter(char character) {
    if (length_ < Capacity - 1) text_[length_++] = character;
    text_[length_] = '\0';
    return *this;
  }
  TextBuffer& AddNumber(uint32_t value) {
    char digits[10];
    int16_t count = 0;
    do {
      digits[count++] = static_cast<char>('0' + value % 10);
      value /= 10;
    } while (value != 0);
    while (count > 0) AddCharacter(digits[--count]);
    return *this;
  }
  TextBuffer& AddHex(uint8_t value) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    AddCharacter(kHex[value >> 4]);
    return AddCharacter(kHex[value & 15]);
  }
  void Clear() {
    length_ = 0;
    text_[0] = '\0';
  }
  const char* Text() const { return text_; }
  uint16_t Length() const { return length_; }

private:
  char text_[Capacity] = {};
  uint16_t length_ = 0;
};

}  // namespace beeldorama::dos
