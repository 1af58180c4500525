#include "run/TextBuffer.h"

namespace beeldorama::run {

TextOut& TextOut::Add(const char* text) {
  while (*text != '\0') AddCharacter(*text++);
  return *this;
}

TextOut& TextOut::Add(const char* text, size_t length) {
  for (size_t i = 0; i < length; ++i) AddCharacter(text[i]);
  return *this;
}

TextOut& TextOut::AddCharacter(char character) {
  if (length_ + 1u < capacity_) text_[length_++] = character;
  text_[length_] = '\0';
  return *this;
}

TextOut& TextOut::AddNumber(uint32_t value) {
  char digits[10];
  int16_t count = 0;
  do {
    digits[count++] = static_cast<char>('0' + value % 10);
    value /= 10;
  } while (value != 0);
  while (count > 0) AddCharacter(digits[--count]);
  return *this;
}

TextOut& TextOut::AddHex(uint8_t value) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  AddCharacter(kHex[value >> 4]);
  return AddCharacter(kHex[value & 15]);
}

void TextOut::Clear() {
  length_ = 0;
  text_[0] = '\0';
}

}  // namespace beeldorama::run
