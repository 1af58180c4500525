// The boot floppy on DOSBox and DOSBox-X: booted by their own BIOS (imgmount, then boot -l a) on
// DOSBox's machines and on DOSBox-X's MDA and MCGA, the same screens and beeps as the emulated PC,
// written onto the image; and the image read by DOS, which runs BEELD.COM from it. After each run
// fsck.fat finds the FAT12 disk whole.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/harness/BootRun.h"
#include "tests/harness/DosBoxRun.h"
#include "tests/harness/SnapshotComparison.h"
#include "tests/harness/TestMachine.h"

namespace beeldorama {
namespace {

namespace fs = std::filesystem;
using testing::Comparison;

class BootOnDosBox : public ::testing::TestWithParam<Comparison> {};

TEST_P(BootOnDosBox, SameScreensAndBeepsAsTheEmulator) {
  const Comparison& comparison = GetParam();
  testing::BootRunOptions options;
  if (comparison.Peer == testing::kDosBoxX && !testing::DosBoxXMissing().empty())
    GTEST_SKIP() << testing::DosBoxXMissing();
  options.Peer = comparison.Peer;
  options.Machine = comparison.Machine;
  options.Settings =
      std::vector<std::string>{std::string("BEELDORAMA_KEYS=") + comparison.Keys, "BEELDORAMA_SNAPSHOTS=SNAP"};
  host::EnvironmentLookup hostSettings;
  for (const auto& [name, value] : comparison.Settings) {
    options.Settings->push_back(name + "=" + value);
    hostSettings[name] = value;
  }
  const testing::BootRunResult run = testing::RunBoot(testing::TemporaryFolder("boot-dosbox"), options);
  ASSERT_TRUE(run.Restarted);
  EXPECT_EQ(run.FsckStatus, 0) << run.Fsck;
  const fs::path snapshots = run.ReadBack("SNAP") / "RUN001";
  ASSERT_FALSE(snapshots.empty());
  EXPECT_EQ(testing::Lines(testing::ReadFile(snapshots / "STATUS.TXT")), std::vector<std::string>{"0"});
  const testing::HeadlessRun host = testing::RunHeadless(comparison.Adapter, comparison.Keys, hostSettings);
  ASSERT_EQ(host.Status, 0);
  testing::ExpectSameSnapshots(comparison, snapshots, host.Folder);
}

// The floppy boots on DOSBox's four machines, and on the two only DOSBox-X has.
std::vector<Comparison> DosBoxWalks() {
  std::vector<Comparison> walks;
  for (const Comparison& comparison : testing::kComparisons)
    if (comparison.Peer == testing::kDosBox ||
        (comparison.Peer == testing::kDosBoxX &&
         (std::string(comparison.Machine) == "mda" || std::string(comparison.Machine) == "mcga")))
      walks.push_back(comparison);
  return walks;
}

INSTANTIATE_TEST_SUITE_P(Machines, BootOnDosBox, ::testing::ValuesIn(DosBoxWalks()),
                         [](const ::testing::TestParamInfo<Comparison>& param) {
                           return std::string(param.param.Name);
                         });

// The floppy's memory test on the same machines booted by their own BIOS: the memory sound, the
// result in the run's own folder's GEHEUGEN.TXT and the run's status beside it (the key script makes it restart at once).
struct MemoryTestBoot {
  testing::DosPeer Peer;
  const char* Machine;
};

class BootMemoryTestOnDosBox : public ::testing::TestWithParam<MemoryTestBoot> {};

TEST_P(BootMemoryTestOnDosBox, FindsTheMemorySound) {
  const MemoryTestBoot& boot = GetParam();
  if (boot.Peer == testing::kDosBoxX && !testing::DosBoxXMissing().empty()) GTEST_SKIP() << testing::DosBoxXMissing();
  testing::BootRunOptions options;
  options.Peer = boot.Peer;
  options.Machine = boot.Machine;
  options.Settings =
      std::vector<std::string>{"BEELDORAMA_MEMTEST=on", "BEELDORAMA_KEYS=Enter", "BEELDORAMA_SNAPSHOTS=SNAP"};
  const testing::BootRunResult run =
      testing::RunBoot(testing::TemporaryFolder(std::string("boot-memtest-") + boot.Machine), options);
  ASSERT_TRUE(run.Restarted);
  EXPECT_EQ(run.FsckStatus, 0) << run.Fsck;
  const std::optional<std::string> result = run.ReadFloppyFile("SNAP/RUN001/GEHEUGEN.TXT");
  ASSERT_TRUE(result);
  EXPECT_NE(result->find("Het videogeheugen is in orde.\r\n"), std::string::npos) << *result;
  EXPECT_EQ(result->find("Fouten"), std::string::npos) << *result;
  const std::optional<std::string> status = run.ReadFloppyFile("SNAP/RUN001/STATUS.TXT");
  ASSERT_TRUE(status);
  // The status, then the ending's message: the result.
  const std::vector<std::string> lines = testing::Lines(*status);
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines[0], "0");
}

// clang-format off
const MemoryTestBoot kMemoryTestBoots[] = {
    {testing::kDosBox,  "hercules"},
    {testing::kDosBox,  "cga"},
    {testing::kDosBox,  "ega"},
    {testing::kDosBox,  "vgaonly"},
    {testing::kDosBoxX, "mda"},
    {testing::kDosBoxX, "mcga"},
};
// clang-format on

INSTANTIATE_TEST_SUITE_P(Machines, BootMemoryTestOnDosBox, ::testing::ValuesIn(kMemoryTestBoots),
                         [](const ::testing::TestParamInfo<MemoryTestBoot>& param) {
                           return std::string(param.param.Peer == testing::kDosBoxX ? "dosboxx_" : "") +
                                  param.param.Machine;
                         });

// DOS sees an ordinary floppy: DOSBox mounts the image as A: and runs BEELD.COM from it, its
// snapshots going onto the floppy too.
TEST(BootImageUnderDos, DosRunsBeeldComFromIt) {
  constexpr const char* kKeys = "a 8 9 6 a Esc";
  const fs::path folder = testing::TemporaryFolder("boot-under-dos");
  const auto [session, image] = testing::RunFromFloppyImage(folder, BEELDORAMA_BOOT_IMAGE, kKeys);
  ASSERT_EQ(session.Runs[0].Status, 0) << session.Runs[0].Output;
  int fsckStatus = -1;
  const std::string fsck = testing::Shell(std::string("fsck.fat -n '") + image.string() + "'", &fsckStatus);
  EXPECT_EQ(fsckStatus, 0) << fsck;
  const fs::path snapshots = folder / "read-SNAP";
  fs::create_directories(snapshots);
  int copied = -1;
  testing::Shell(
      std::string("mcopy -s -n -i '") + image.string() + std::string("' '::SNAP/*' '") + snapshots.string() + "'",
      &copied);
  ASSERT_EQ(copied, 0);
  const testing::HeadlessRun host = testing::RunHeadless("vga", kKeys);
  ASSERT_EQ(host.Status, 0);
  testing::ExpectSameSnapshots({testing::kDosBox, "vgaonly", "vga", kKeys, {}, "under_dos"}, snapshots / "RUN001",
                               host.Folder);
}

}  // namespace
}  // namespace beeldorama
