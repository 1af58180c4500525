// Code page 437 byte strings of fixed capacity: no heap, so the program can run in real mode.
#pragma once

#include "platform/Types.h"

namespace beeldorama {

// A read-only view of bytes owned elsewhere.
class TextView {
public:
  constexpr TextView() = default;
  constexpr TextView(const uint8_t* data, int16_t length) : bytes_(data), length_(length) {}
  template <size_t N>
  constexpr TextView(const char (&literal)[N]) : characters_(literal), length_(static_cast<int16_t>(N - 1)) {}

  constexpr int16_t Length() const { return length_; }
  constexpr bool Empty() const { return length_ == 0; }
  constexpr uint8_t operator[](int16_t index) const {
    return bytes_ != nullptr ? bytes_[index] : static_cast<uint8_t>(characters_[index]);
  }
  // The view from byte start on, count bytes long.
  constexpr TextView Part(int16_t start, int16_t count) const {
    return bytes_ != nullptr ? TextView(bytes_ + start, count) : TextView(characters_ + start, count);
  }

private:
  constexpr TextView(const char* characters, int16_t length) : characters_(characters), length_(length) {}

  // A literal keeps its char type so that views of it stay constant expressions.
  const uint8_t* bytes_ = nullptr;
  const char* characters_ = nullptr;
  int16_t length_ = 0;
};

template <int16_t Capacity>
class ByteString {
public:
  static constexpr int16_t kCapacity = Capacity;

  constexpr ByteString() = default;
  constexpr ByteString(TextView text) { Append(text); }

  constexpr const uint8_t* Data() const { return bytes_; }
  constexpr int16_t Length() const { return length_; }
  constexpr bool Empty() const { return length_ == 0; }
  constexpr uint8_t operator[](int16_t index) const { return bytes_[index]; }
  constexpr TextView View() const { return TextView(bytes_, length_); }
  constexpr operator TextView() const { return View(); }

  constexpr void Clear() { length_ = 0; }
  // Both return false, and change nothing, when the text would not fit.
  constexpr bool Append(uint8_t byte) {
    if (length_ >= Capacity) return false;
    bytes_[length_++] = byte;
    return true;
  }
  constexpr bool Append(TextView text) {
    if (text.Length() > Capacity - length_) return false;
    for (int16_t i = 0; i < text.Length(); ++i) bytes_[length_++] = text[i];
    return true;
  }

  constexpr bool operator==(TextView other) const {
    if (other.Length() != length_) return false;
    for (int16_t i = 0; i < length_; ++i)
      if (bytes_[i] != other[i]) return false;
    return true;
  }

private:
  uint8_t bytes_[Capacity] = {};
  int16_t length_ = 0;
};

// Long enough for any line of a screen, and for a string of the runtime's usual 255-byte limit.
using Text = ByteString<255>;

}  // namespace beeldorama
