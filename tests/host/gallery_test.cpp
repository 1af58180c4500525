// The pictures in docs/gallery are what the program draws today, dot for dot.
#include <gtest/gtest.h>

#include <cstdlib>
#include <set>

#include "tests/harness/PngReader.h"
#include "tests/harness/TestMachine.h"

namespace beeldorama {
namespace {

namespace fs = std::filesystem;

std::set<std::string> Names(const fs::path& folder) {
  std::set<std::string> names;
  for (const fs::directory_entry& entry : fs::directory_iterator(folder))
    names.insert(entry.path().filename().string());
  return names;
}

// Looks each dot up in the palette, so pictures whose palettes are ordered differently still
// compare equal when the colours on screen are the same. at() throws for an index beyond the
// palette.
std::vector<host::Rgb> Colours(const testing::PalettePng& png) {
  std::vector<host::Rgb> colours;
  colours.reserve(png.Indices.size());
  for (uint8_t index : png.Indices) colours.push_back(png.Palette.at(index));
  return colours;
}

TEST(Gallery, TheCommittedPicturesAreWhatTheProgramDrawsToday) {
  const fs::path committed = fs::path(BEELDORAMA_SOURCE_DIR) / "docs" / "gallery";
  const fs::path fresh = testing::TemporaryFolder("gallery");
  // The single quotes keep a path with spaces in it one argument for the shell.
  const std::string command = "'" BEELDORAMA_GALLERY "' '" BEELDORAMA_EXECUTABLE "' '" + fresh.string() + "'";
  ASSERT_EQ(std::system(command.c_str()), 0);
  // Checked both ways, so a picture too many fails as well as one missing, and every name in the
  // loop exists in both folders.
  ASSERT_EQ(Names(fresh), Names(committed)) << "tools/gallery writes the gallery again";
  for (const std::string& name : Names(committed)) {
    std::string error;
    const auto ours = testing::ReadPalettePng(committed / name, error);
    ASSERT_TRUE(ours) << name << ": " << error;
    const auto today = testing::ReadPalettePng(fresh / name, error);
    ASSERT_TRUE(today) << name << ": " << error;
    // The colours are one flat list, in which 2 by 3 dots could equal 3 by 2, so the sizes are
    // compared separately.
    EXPECT_EQ(today->Width, ours->Width) << name;
    EXPECT_EQ(today->Height, ours->Height) << name;
    EXPECT_TRUE(Colours(*today) == Colours(*ours)) << name << " differs: tools/gallery writes it again";
  }
}

}  // namespace
}  // namespace beeldorama
