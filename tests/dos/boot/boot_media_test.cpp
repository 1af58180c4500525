// The boot floppy on every disk it is made for and on a CD: the 720 KB and 1.2 MB floppies boot in
// QEMU drives of their own type and walk as the 1.44 MB one does, whole under fsck.fat after a
// recording run, and DOS (DOSBox) runs BEELD.COM from them and writes onto them; the CD boots in
// the BIOS's floppy emulation and its ending says nothing was kept.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/harness/BootRun.h"
#include "tests/harness/SnapshotComparison.h"
#include "tests/harness/TestMachine.h"

namespace beeldorama {
namespace {

namespace fs = std::filesystem;
using testing::BootRunOptions;
using testing::BootRunResult;

fs::path BuildFile(const char* name) { return fs::path(BEELDORAMA_BOOT_IMAGE).parent_path() / name; }

struct Medium {
  const char* Name;
  const char* Image;
  const char* DriveType;  // QEMU's: 144 (3.5" 1.44 MB, which also reads 720 KB disks), 120 (5.25" 1.2 MB)
  int Sectors;            // the disk's size in 512-byte sectors
};

// clang-format off
const Medium kMedia[] = {
    {"floppy_720k",  "BEELD-720K.IMG",  "144", 1440},
    {"floppy_1200k", "BEELD-1200K.IMG", "120", 2400},
};
// clang-format on

class BootMedium : public ::testing::TestWithParam<Medium> {};

TEST_P(BootMedium, WalksAsTheHighDensityFloppyAndStaysWhole) {
  const Medium& medium = GetParam();
  constexpr const char* kKeys = "a F1 x Esc z 3 7 0 a 1 a 2 a 4 a 5 a 6 a 8 a 9 a Esc";
  BootRunOptions options;
  options.Floppy = BuildFile(medium.Image);
  ASSERT_EQ(fs::file_size(options.Floppy), static_cast<uintmax_t>(medium.Sectors) * 512);
  options.DriveType = medium.DriveType;
  options.Settings = std::vector<std::string>{std::string("BEELDORAMA_KEYS=") + kKeys, "BEELDORAMA_SNAPSHOTS=SNAP"};
  const BootRunResult run = RunBoot(testing::TemporaryFolder(medium.Name), options);
  ASSERT_TRUE(run.Restarted);
  EXPECT_EQ(run.FsckStatus, 0) << run.Fsck;
  const fs::path snapshots = run.ReadBack("SNAP") / "RUN001";
  ASSERT_FALSE(snapshots.empty());
  EXPECT_EQ(testing::Lines(testing::ReadFile(snapshots / "STATUS.TXT")), std::vector<std::string>{"0"});
  const testing::HeadlessRun host = testing::RunHeadless("vga", kKeys);
  ASSERT_EQ(host.Status, 0);
  testing::ExpectSameSnapshots({testing::kQemu, "qemu", "vga", kKeys, {}, medium.Name}, snapshots, host.Folder);
  // DOS and Linux read it as a plain disk: its files are there.
  for (const char* file : {"BEELD.COM", "BEELD.CFG", "LEESMIJ.TXT"}) EXPECT_TRUE(run.ReadFloppyFile(file)) << file;
}

// DOS takes it as a disk of its size: BEELD.COM runs from it and writes its snapshots onto it.
TEST_P(BootMedium, DosRunsBeeldComFromItAndWritesOntoIt) {
  const Medium& medium = GetParam();
  const fs::path folder = testing::TemporaryFolder(std::string(medium.Name) + "-dos");
  const auto [session, image] = testing::RunFromFloppyImage(folder, BuildFile(medium.Image), "a 9 a Esc");
  ASSERT_EQ(session.Runs[0].Status, 0) << session.Runs[0].Output;
  int fsckStatus = -1;
  const std::string fsck = testing::Shell(std::string("fsck.fat -n '") + image.string() + "'", &fsckStatus);
  EXPECT_EQ(fsckStatus, 0) << fsck;
  int listed = -1;
  const std::string files = testing::Shell(std::string("mdir -b -i '") + image.string() + "' ::SNAP/RUN001", &listed);
  EXPECT_EQ(listed, 0);
  EXPECT_NE(files.find("003.PNG"), std::string::npos) << files;
}

INSTANTIATE_TEST_SUITE_P(Sizes, BootMedium, ::testing::ValuesIn(kMedia),
                         [](const ::testing::TestParamInfo<Medium>& param) { return std::string(param.param.Name); });

TEST(BootCd, BootsInFloppyEmulationAndSaysNothingWasKept) {
  const fs::path cd = BuildFile("BEELD.ISO");
  if (!fs::exists(cd)) GTEST_SKIP() << "no BEELD.ISO: xorriso is not installed";
  BootRunOptions options;
  options.Cd = cd;
  options.Steps = {
      {                                                                 "BEELDORAMA",   {"a"}},
      {                                                               "Omschrijving", {"esc"}},
      {"Er is niets opgeslagen (een cd). Bij de volgende toets start de pc opnieuw.", {"spc"}},
  };
  const BootRunResult run = RunBoot(testing::TemporaryFolder("cd"), options);
  ASSERT_TRUE(run.StepsSeen) << run.Screens.back();
  EXPECT_TRUE(run.Restarted);
  EXPECT_EQ(run.Screens.back().find("diskette"), std::string::npos) << run.Screens.back();
}

}  // namespace
}  // namespace beeldorama
