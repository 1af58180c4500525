// The snapshots' PNG pictures: every index and the exact palette kept, a text screen, a failure
// named with its path and reason and no file left behind, and recent pictures written again.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "host/screen/Picture.h"
#include "host/screen/Png.h"
#include "tests/harness/CaseNames.h"
#include "tests/harness/PngReader.h"
#include "tests/harness/TestMachine.h"

namespace beeldorama {
namespace {

using host::MakePicture;
using host::Picture;
using testing::TestPc;

// Each palette entry is different, because green is 255 - i and i stays below 256; red and blue
// may wrap round. The caller must ask for at least one colour, since the pixel values are taken
// modulo the number of colours.
Picture Pattern(int width, int height, size_t colours) {
  Picture picture;
  picture.Width = width;
  picture.Height = height;
  for (size_t i = 0; i < colours; ++i)
    picture.Palette.push_back(
        {static_cast<uint8_t>(i * 37), static_cast<uint8_t>(255 - i), static_cast<uint8_t>(i * 7)});
  // The remainder keeps every index inside the palette. With a width of 13 and 16 colours, pixel
  // 13, the first of the second row, gets (65 + 1) % 16 = 2.
  for (int i = 0; i < width * height; ++i)
    picture.Pixels.push_back(static_cast<uint8_t>((i * 5 + i / width) % colours));
  return picture;
}

// The parameter is the number of colours and the bit depth the file must then have.
class PngRoundTripTest : public ::testing::TestWithParam<std::pair<size_t, int>> {};

TEST_P(PngRoundTripTest, KeepsEveryIndexAndTheExactPalette) {
  const auto [colours, bitDepth] = GetParam();
  // An odd width leaves the last byte of a row partly used at the depths below 8: 13 pixels of 4
  // bits are 52 bits, six and a half bytes.
  const Picture picture = Pattern(13, 5, colours);
  const std::string path = (testing::TemporaryFolder("png") / "pattern.png").string();
  // WritePng returns an error only when it fails, so no value means the file was written.
  ASSERT_FALSE(host::WritePng(picture, path).has_value());
  std::string error;
  const auto read = testing::ReadPalettePng(path, error);
  ASSERT_TRUE(read.has_value()) << error;
  testing::ExpectSamePicture(*read, picture);
  // A palette PNG has 1, 2, 4 or 8 bits a pixel, and the smallest that holds every index is
  // expected: 3 colours need 2 bits, while 17 no longer fit in 4 and go to 8.
  EXPECT_EQ(read->BitDepth, bitDepth);
}

// The sizes lie on both sides of a step in depth, such as 2 and 3 or 16 and 17, and end at 256,
// the most a PNG palette can hold.
INSTANTIATE_TEST_SUITE_P(PaletteSizes, PngRoundTripTest,
                         ::testing::Values(std::pair{size_t{2}, 1}, std::pair{size_t{3}, 2}, std::pair{size_t{4}, 2},
                                           std::pair{size_t{16}, 4}, std::pair{size_t{17}, 8},
                                           std::pair{size_t{256}, 8}),
                         [](const ::testing::TestParamInfo<std::pair<size_t, int>>& test) {
                           return testing::CaseName({std::to_string(test.param.first), "colours"});
                         });

TEST(Png, RoundTripsATextScreen) {
  TestPc rig("vga");
  rig.Pc.WriteCell(3, 7, {'B', 0x1E});
  // Row 24, column 79 is the bottom right cell, so a picture that stops short of the last row or
  // column would show.
  rig.Pc.WriteCell(24, 79, {0xC5, 0x4A});
  const Picture picture = MakePicture(rig.Pc);
  const std::string path = (testing::TemporaryFolder("png") / "text.png").string();
  ASSERT_FALSE(host::WritePng(picture, path).has_value());
  std::string error;
  const auto read = testing::ReadPalettePng(path, error);
  ASSERT_TRUE(read.has_value()) << error;
  testing::ExpectSamePicture(*read, picture);
}

TEST(Png, ReportsThePathAndReasonAndLeavesNoFileBehind) {
  const std::filesystem::path folder = testing::TemporaryFolder("png");
  // A folder already has this name, so no file can be put there. It must also survive the failed
  // write.
  std::filesystem::create_directory(folder / "taken.png");
  Picture outside = Pattern(4, 4, 4);
  // Four colours have the indexes 0 to 3, so 4 is the first value without one.
  outside.Pixels[5] = 4;
  struct Case {
    Picture Image;
    std::filesystem::path Path;
  };
  const Case cases[] = {
      {Pattern(4,                      4, 4), folder / "missing" / "a.png"}, // the folder is gone
      {Pattern(4,                      4, 4), folder / "taken.png"}, // a folder stands where the file goes
      {  outside, folder / "outside.png"   }, // a value without a colour
      {Picture{},   folder / "empty.png"   },
  };
  for (const Case& test : cases) {
    const auto error = host::WritePng(test.Image, test.Path.string());
    ASSERT_TRUE(error.has_value()) << test.Path;
    EXPECT_EQ(error->Path, test.Path.string());
    EXPECT_FALSE(error->Reason.empty()) << test.Path;
  }
  // The cases share one folder, so a single listing at the end also finds a part-written file
  // under any other name.
  std::vector<std::string> left;
  for (const auto& entry : std::filesystem::directory_iterator(folder))
    left.push_back(entry.path().filename().string());
  EXPECT_EQ(left, std::vector<std::string>{"taken.png"});
}

// A run comes back to the same screen again and again; a picture the same in its values but not in
// its palette or shape is another picture all the same.
TEST(Png, RecentPicturesAreEachWrittenAsThemselvesWhenTheyComeBack) {
  const std::filesystem::path folder = testing::TemporaryFolder("png");
  std::string reason;
  const std::optional<host::SafeFolder> opened = host::SafeFolder::Open(folder.string(), false, reason);
  ASSERT_TRUE(opened.has_value()) << reason;
  const Picture list = Pattern(6, 4, 16);
  Picture otherPalette = list;
  // Entry 3 was {111, 252, 21}; the pixel values stay as they were.
  otherPalette.Palette[3] = {1, 2, 3};
  Picture otherShape = list;
  // 4 by 6 has the same 24 pixels as 6 by 4, so the pixel values alone cannot tell the two apart.
  otherShape.Width = 4;
  otherShape.Height = 6;
  // Each picture returns after a different one has been written, and the list does so at positions
  // 2, 4 and 7.
  const Picture sequence[] = {list, otherPalette, list, otherShape, list, otherPalette, otherShape, list};
  host::RecentPngs recent;
  for (size_t i = 0; i < std::size(sequence); ++i)
    ASSERT_FALSE(recent.Write(sequence[i], *opened, std::to_string(i) + ".png").has_value()) << i;
  // Reading starts only after the last write, so a later write that spoils an earlier file is
  // noticed too.
  for (size_t i = 0; i < std::size(sequence); ++i) {
    std::string error;
    const auto read = testing::ReadPalettePng(folder / (std::to_string(i) + ".png"), error);
    ASSERT_TRUE(read.has_value()) << error;
    testing::ExpectSamePicture(*read, sequence[i]);
  }
}

}  // namespace
}  // namespace beeldorama
