// A font file's bytes, as any bytes: RenderFont draws a whole font or says why it cannot.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "fuzz/FuzzCheck.h"
#include "host/screen/FontLoader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using beeldorama::fuzz::Require;
  // The dot sizes of the four adapters' fonts.
  struct Size {
    int Width;
    int Height;
  };
  constexpr Size kSizes[] = {
      {8,  8},
      {8, 14},
      {8, 16},
      {9, 14}
  };
  const Size& dots = kSizes[size == 0 ? 0 : data[size - 1] % 4];
  std::string error;
  const auto font = beeldorama::host::RenderFont(std::span<const uint8_t>(data, size), dots.Width, dots.Height, error);
  if (!font) {
    Require(!error.empty(), "a refused font says why");
    return 0;
  }
  Require(font->Loaded(), "every character has its rows");
  Require(font->Width == dots.Width && font->Height == dots.Height, "the font has the size asked for");
  for (const uint16_t row : font->Rows) Require(row >> dots.Width == 0, "no dot outside the character");
  return 0;
}
