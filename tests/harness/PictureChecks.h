// A palette PNG read back against the picture it was written from.
#pragma once

#include <gtest/gtest.h>

#include "host/screen/Picture.h"
#include "host/screen/PngReader.h"

namespace beeldorama::testing {

// The file read back holds the picture written: its size, palette and every index.
inline void ExpectSamePicture(const host::PalettePng& read, const host::Picture& written) {
  EXPECT_EQ(read.Width, written.Width);
  EXPECT_EQ(read.Height, written.Height);
  EXPECT_EQ(read.Palette, written.Palette);
  EXPECT_EQ(read.Indices, written.Pixels);
}

}  // namespace beeldorama::testing
