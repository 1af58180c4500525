// A line or a small file put together in a fixed buffer, cut off when it is full: the run layer
// writes its texts into a TextOut, which each machine turns into its own strings or files.
#pragma once

#include <stddef.h>
#include <stdint.h>

namespace beeldorama::run {

class TextOut {
public:
  TextOut(const TextOut&) = delete;
  TextOut& operator=(const TextOut&) = delete;

  TextOut& Add(const char* text);
  TextOut& Add(const char* text, size_t length);
  TextOut& AddCharacter(char character);
  TextOut& AddNumber(uint32_t value);
  // Two hex digits, in capitals.
  TextOut& AddHex(uint8_t value);
  void Clear();
  const char* Text() const { return text_; }
  uint16_t Length() const { return length_; }

protected:
  TextOut(char* text, uint16_t capacity) : text_(text), capacity_(capacity) { text_[0] = '\0'; }
  ~TextOut() = default;

private:
  char* text_;
  uint16_t capacity_;
  uint16_t length_ = 0;
};

template <uint16_t Capacity>
class TextBuffer final : public TextOut {
public:
  TextBuffer() : TextOut(storage_, Capacity) {}

private:
  char storage_[Capacity];
};

// Over storage the caller holds, for a text longer than a buffer on the stack should be.
class TextSpan final : public TextOut {
public:
  TextSpan(char* storage, uint16_t capacity) : TextOut(storage, capacity) {}
};

}  // namespace beeldorama::run
