// BEELD.COM's pictures in DOSBox: a mono screen gets the shades its monitor shows, and each pixel
// the level that monitor is driven by.
#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "tests/harness/DosBoxRun.h"
#include "tests/harness/PngReader.h"
#include "tests/harness/TestMachine.h"

namespace beeldorama {
namespace {

namespace fs = std::filesystem;
using testing::DosRun;

// The picture of the first graphics snapshot in the BIOS mode given.
std::optional<testing::PalettePng> PictureInMode(const fs::path& folder, const std::string& pcMode) {
  for (int n = 1; n < 100; ++n) {
    const std::string name = std::string(n < 10 ? "00" : "0") + std::to_string(n);
    std::ifstream stream(folder / (name + ".INF"), std::ios::binary);
    std::ostringstream info;
    info << stream.rdbuf();
    if (info.str().rfind("pc_mode=" + pcMode + "\r\n", 0) != 0 || info.str().find("pixels=") == std::string::npos)
      continue;
    std::string error;
    auto picture = testing::ReadPalettePng(folder / (name + ".PNG"), error);
    EXPECT_TRUE(picture) << error;
    return picture;
  }
  return std::nullopt;
}

std::set<int> Values(const testing::PalettePng& picture) { return {picture.Indices.begin(), picture.Indices.end()}; }

constexpr host::Rgb kBlack{0, 0, 0}, kNormal{0xAA, 0xAA, 0xAA}, kIntense{0xFF, 0xFF, 0xFF};

struct MonoCase {
  const char* Name;
  const char* Machine;
  bool StartInMode7;  // a VGA whose BIOS is in mode 7 answers as a mono VGA
  const char* Keys;
  const char* PcMode;
  std::vector<host::Rgb> Palette;
  std::set<int> Values;
};

// The title of mode 0Fh is the BIOS's characters, which light all four planes: intense, as the
// emulated PC records it. The pattern's lines and fills are in the levels 1 to 3.
// clang-format off
const MonoCase kMonoCases[] = {
    {"mode_0Fh_on_a_mono_vga", "vgaonly",  true,  "a 7 a Esc", "0F", {kBlack, kNormal, kNormal, kIntense}, {0, 1, 2, 3}},
    {"the_hercules_page",      "hercules", false, "a 3 a Esc", "07", {kBlack, kNormal},                    {0, 1}},
    {"mode_6_on_a_cga",        "cga",      false, "a 2 a Esc", "06", {kBlack, kIntense},                   {0, 1}},
};
// clang-format on

class DosMonoPictures : public ::testing::TestWithParam<MonoCase> {};

TEST_P(DosMonoPictures, TheMonoShadesAndTheLevelTheMonitorShows) {
  const MonoCase& test = GetParam();
  testing::DosSessionOptions options;
  options.Machine = test.Machine;
  options.PrepareDrive = [](const fs::path& drive) {
    static constexpr char kMode7[] = {'\xB8', '\x07', '\x00', '\xCD', '\x10', '\xC3'};  // mov ax,7 / int 10h / ret
    std::ofstream(drive / "MODE7.COM", std::ios::binary).write(kMode7, sizeof kMode7);
    fs::create_directory(drive / "SNAP");
  };
  DosRun run;
  run.Environment = {
      {     "BEELDORAMA_KEYS", test.Keys},
      {"BEELDORAMA_SNAPSHOTS",    "SNAP"}
  };
  if (test.StartInMode7) run.Before = {"MODE7"};
  const auto session = testing::RunDosSession(testing::TemporaryFolder("dosbox"), {run}, options);
  ASSERT_EQ(session.Runs[0].Status, 0) << session.Runs[0].Output;
  const auto picture = PictureInMode(session.Drive / "SNAP", test.PcMode);
  ASSERT_TRUE(picture) << "no picture in mode " << test.PcMode;
  EXPECT_EQ(picture->Palette, test.Palette);
  EXPECT_EQ(Values(*picture), test.Values);
}

INSTANTIATE_TEST_SUITE_P(Screens, DosMonoPictures, ::testing::ValuesIn(kMonoCases),
                         [](const ::testing::TestParamInfo<MonoCase>& param) { return std::string(param.param.Name); });

}  // namespace
}  // namespace beeldorama
