// BEELD.COM's PNG encoder, compiled for this computer: pictures of every width the screen modes
// have, in runs of every length, one colour, alternating and random, written and read back with
// libpng (and pngcheck, where it is installed) pixel for pixel.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "dos/encoders/PngEncoder.h"
#include "tests/harness/PngReader.h"
#include "tests/harness/TestMachine.h"

namespace beeldorama {
namespace {

namespace fs = std::filesystem;

// Has the encoder under test write a generated picture into memory, saves those bytes as a file
// and compares what a PNG reader makes of it with the pixels that went in. Bytes is the output
// end: it gathers what the encoder writes and can make one chosen write fail. Picture is the input
// end, handing over one row for each call. The table of cases drives the round trip, while the
// error tests call the encoder directly and use the number of writes to tell where it stopped.
class Bytes final : public dos::PngOutput {
public:
  // failAt: the write (counted from 1) that fails with failure; 0 for none.
  explicit Bytes(int failAt = 0, uint16_t failure = 0) : failAt_(failAt), failure_(failure) {}
  uint16_t Write(const void* data, uint16_t count) override {
    ++writes;
    // The count has already gone up, so the failing write is part of it and failAt 0 matches no
    // write. A failed write stores nothing, and later writes succeed again, so an encoder that
    // carried on would show in the count.
    if (writes == failAt_) return failure_;
    const auto* bytes = static_cast<const uint8_t*>(data);
    content.insert(content.end(), bytes, bytes + count);
    return 0;
  }
  std::vector<uint8_t> content;
  int writes = 0;

private:
  int failAt_;
  uint16_t failure_;
};

class Picture final : public dos::PngRows {
public:
  // The product is taken in size_t, because the largest 16-bit sides would overflow an int. The
  // pixels start as 0.
  Picture(uint16_t pictureWidth, uint16_t pictureHeight)
      : width(pictureWidth), height(pictureHeight), pixels(size_t{pictureWidth} * pictureHeight) {}
  // values must have room for width bytes, and y must be below the height; neither is checked
  // here.
  void ReadRow(uint16_t y, uint8_t* values) override {
    for (uint16_t x = 0; x < width; ++x) values[x] = pixels[size_t{y} * width + x];
  }
  uint16_t width, height;
  std::vector<uint8_t> pixels;
};

// Name also becomes the test's name and the PNG's file name, so it must be unique and hold just
// letters, digits and underscores. Pixel is called in index order from 0, which lets a case carry
// state from one pixel to the next.
struct Case {
  const char* Name;
  uint16_t Width, Height;
  uint8_t Colours;
  std::function<uint8_t(size_t index, std::mt19937& random)> Pixel;
};

// Runs of 1, 2, 3 ... 300 pixels, each in the next colour: every copy length and the splits of
// runs longer than one copy, within rows and across their ends.
uint8_t GrowingRuns(size_t index, std::mt19937&) {
  // Walks the runs from the start for each index, so it needs no state: index 0 gives colour 0,
  // indexes 1 and 2 colour 1, and 3 to 5 colour 2. After a run of 300 the length goes back to 1
  // while the colour goes on.
  size_t length = 1;
  uint8_t colour = 0;
  while (index >= length) {
    index -= length;
    length = length % 300 + 1;
    colour = static_cast<uint8_t>((colour + 1) % 16);
  }
  return colour;
}

const Case kCases[] = {
    {       "one_colour_720", 720, 348, 16,[](size_t,                                 std::mt19937&) { return uint8_t{1}; }                                            },
    {            "black_640", 640, 200, 16,   [](size_t,                                 std::mt19937&) { return uint8_t{0}; } },
    {      "alternating_320", 320, 200, 16, [](size_t i,       std::mt19937&) { return static_cast<uint8_t>(i % 2 ? 15 : 0); } },
    {           "random_640", 640, 480, 16,   [](size_t, std::mt19937& random) { return static_cast<uint8_t>(random() % 16); } },
    {     "growing_runs_720", 720, 348, 16, GrowingRuns                                                                      },
    {     "growing_runs_640", 640, 350, 16, GrowingRuns                                                                      },
    {     "growing_runs_320", 320, 200, 16, GrowingRuns                                                                      },
    {"short_random_runs_640", 640, 480, 16,
     [](size_t i,                                                                 std::mt19937& random) {
                                                                 // The colour has to outlive the call to make a run;
                                                                 // index 0 draws a new one, so nothing is left over
                                                                 // from an earlier picture.
                                                                 static uint8_t colour = 0;
                                                                 if (i == 0 || random() % 5 == 0) colour = static_cast<uint8_t>(random() % 16);
                                                                 return colour;
                                                                 }},
    {"two_colours_one_pixel",   1,   3,  2, [](size_t i,                std::mt19937&) { return static_cast<uint8_t>(i % 2); }},
 // Values beyond the palette are written as 0, as before.
    {   "beyond_the_palette", 640,  40,  2,   [](size_t,      std::mt19937& random) { return static_cast<uint8_t>(random()); }},
};

class PngEncoder : public ::testing::TestWithParam<Case> {};

TEST_P(PngEncoder, LibpngReadsBackEveryPixel) {
  const Case& c = GetParam();
  Picture picture(c.Width, c.Height);
  // The fixed seed gives the same picture in every run, so a failure can be repeated.
  std::mt19937 random(18);
  for (size_t i = 0; i < picture.pixels.size(); ++i) picture.pixels[i] = c.Pixel(i, random);
  Bytes out;
  ASSERT_EQ(dos::EncodePng(out, picture, c.Width, c.Height, kPcColourTable, c.Colours), 0);

  const fs::path file = testing::TemporaryFolder("png-encoder") / (std::string(c.Name) + ".png");
  // The stream is a temporary, closed at the end of this statement, so the whole file is on disk
  // before it is read back.
  std::ofstream(file, std::ios::binary)
      .write(reinterpret_cast<const char*>(out.content.data()), static_cast<std::streamsize>(out.content.size()));
  std::string error;
  const auto back = testing::ReadPalettePng(file, error);
  ASSERT_TRUE(back) << error;
  ASSERT_EQ(back->Width, c.Width);
  ASSERT_EQ(back->Height, c.Height);
  // Must stop the test on a mismatch, as the loop below indexes the palette up to c.Colours.
  ASSERT_EQ(back->Palette.size(), c.Colours);
  for (uint8_t i = 0; i < c.Colours; ++i)
    EXPECT_EQ(back->Palette[i], (host::Rgb{kPcColourTable[i].Red, kPcColourTable[i].Green, kPcColourTable[i].Blue}));
  int different = 0;
  std::ostringstream first;
  for (int y = 0; y < c.Height; ++y)
    for (int x = 0; x < c.Width; ++x) {
      const uint8_t given = picture.pixels[size_t(y) * c.Width + x];
      const uint8_t expected = given < c.Colours ? given : 0;
      // The counter goes up for mismatches alone, and just the first one gets past this line to be
      // described.
      if (back->At(x, y) == expected || different++ > 0) continue;
      first << "(" << x << "," << y << "): " << int{back->At(x, y)} << ", not " << int{expected};
    }
  EXPECT_EQ(different, 0) << "the first at " << first.str();

  // pngcheck checks every chunk's CRC and the zlib stream on its own.
  if (std::system("command -v pngcheck > /dev/null") == 0) {
    const std::string command = "pngcheck -q '" + file.string() + "' > /dev/null";
    EXPECT_EQ(std::system(command.c_str()), 0) << file;
  }
}

INSTANTIATE_TEST_SUITE_P(Pictures, PngEncoder, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& param) { return std::string(param.param.Name); });

// The first error ends the writing: nothing is written after it, and it is what the caller gets.
TEST(PngEncoderErrors, StopsAtTheFirstFailedWrite) {
  Picture picture(640, 480);
  std::mt19937 random(18);
  for (uint8_t& pixel : picture.pixels) pixel = static_cast<uint8_t>(random() % 16);
  Bytes whole;
  ASSERT_EQ(dos::EncodePng(whole, picture, 640, 480, kPcColourTable, 16), 0);
  // With at least six writes, the failing writes 1, 2, 4 and the last are all different.
  ASSERT_GT(whole.writes, 5);
  // The last write matters by itself: no later write follows that could reveal an error the
  // encoder dropped.
  for (int failAt : {1, 2, 4, whole.writes}) {
    Bytes out(failAt, 0x27);
    EXPECT_EQ(dos::EncodePng(out, picture, 640, 480, kPcColourTable, 16), 0x27) << failAt;
    EXPECT_EQ(out.writes, failAt) << "wrote on after the failure";
  }
}

TEST(PngEncoderErrors, RefusesARowWiderThanItHolds) {
  Picture picture(721, 1);
  Bytes out;
  EXPECT_EQ(dos::EncodePng(out, picture, 721, 1, kPcColourTable, 16), dos::kPngTooWide);
  // The refusal has to come before any output, so the caller is not left with the start of a file.
  EXPECT_EQ(out.writes, 0);
}

}  // namespace
}  // namespace beeldorama
