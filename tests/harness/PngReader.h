// Reads a palette PNG back for tests: its size, bit depth, palette and the index of each pixel.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "host/screen/Picture.h"

namespace beeldorama::testing {

struct PalettePng {
  int Width = 0;
  int Height = 0;
  int BitDepth = 0;
  std::vector<uint8_t> Indices;  // one a pixel, row by row, unpacked
  std::vector<host::Rgb> Palette;

  uint8_t At(int x, int y) const { return Indices[static_cast<size_t>(y) * Width + x]; }
};

// Null with the reason when the file is missing, damaged or not a palette image.
std::optional<PalettePng> ReadPalettePng(const std::filesystem::path& path, std::string& error);

// The file read back holds the picture written: its size, palette and every index.
inline void ExpectSamePicture(const PalettePng& read, const host::Picture& written) {
  EXPECT_EQ(read.Width, written.Width);
  EXPECT_EQ(read.Height, written.Height);
  EXPECT_EQ(read.Palette, written.Palette);
  EXPECT_EQ(read.Indices, written.Pixels);
}

}  // namespace beeldorama::testing
