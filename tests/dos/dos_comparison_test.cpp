// BEELD.COM in two peers against the emulated PC: the same key script through every screen that
// works gives the same snapshots, cell for cell and pixel for pixel, and the same beeps, on each of
// DOSBox's four adapters and on DOSBox-X's MDA, Hercules, CGA, EGA (256 KB, 64 KB, 200 lines),
// MCGA, VGA and SVGA machines, and on its EGA and VGA with the BIOS in mode 7 first, which the
// program takes for a mono monitor. Where a peer is not what a real adapter does, the difference
// is in tests/harness/SnapshotComparison.cpp's table with its reason, and only there may the two disagree.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "tests/harness/DosBoxRun.h"
#include "tests/harness/SnapshotComparison.h"
#include "tests/harness/TestMachine.h"

namespace beeldorama {
namespace {

namespace fs = std::filesystem;
using testing::Comparison;
using testing::DosRun;
using testing::ExpectSameSnapshots;
using testing::kDosBoxX;
using testing::ReadFile;
using testing::RunDosSession;

// INT 10h AH=00h AL=07h, then back to DOS.
const std::vector<char> kMonoFirstProgram = {'\xB8', '\x07', '\x00', '\xCD', '\x10', '\xC3'};

class DosComparison : public ::testing::TestWithParam<Comparison> {};

TEST_P(DosComparison, SameScreensAndBeepsAsTheEmulator) {
  const Comparison& comparison = GetParam();
  const fs::path folder = testing::TemporaryFolder("dosbox");
  testing::DosSessionOptions options;
  options.Peer = comparison.Peer;
  // A DOSBox-X run through every screen takes up to 40 s on an idle machine.
  if (comparison.Peer == kDosBoxX) options.TimeoutSeconds = 200;
  options.Machine = comparison.Machine;
  options.Configuration = comparison.Configuration;
  if (comparison.Peer == kDosBoxX) {
    const std::string missing = testing::DosBoxXMissing();
    ASSERT_TRUE(missing.empty()) << missing;
  }
  DosRun run;
  run.Environment = {
      {     "BEELDORAMA_KEYS", comparison.Keys},
      {"BEELDORAMA_SNAPSHOTS",          "SNAP"}
  };
  run.Before = {"mkdir SNAP"};
  if (comparison.MonoFirst) {
    options.PrepareDrive = [](const fs::path& drive) {
      std::ofstream(drive / "MONO.COM", std::ios::binary).write(kMonoFirstProgram.data(), kMonoFirstProgram.size());
    };
    run.Before.push_back("MONO.COM");
  }
  host::EnvironmentLookup hostSettings;
  for (const auto& [name, value] : comparison.Settings) {
    run.Environment.push_back({name, value});
    hostSettings[name] = value;
  }
  const auto session = RunDosSession(folder, {run}, options);
  ASSERT_EQ(session.Runs[0].Status, 0) << session.Runs[0].Output << ReadFile(session.Log);
  const testing::HeadlessRun host = testing::RunHeadless(
      comparison.Adapter, comparison.HostKeys != nullptr ? comparison.HostKeys : comparison.Keys, hostSettings);
  ASSERT_EQ(host.Status, 0);
  ExpectSameSnapshots(comparison, session.Drive / "SNAP", host.Folder);
}

INSTANTIATE_TEST_SUITE_P(Machines, DosComparison, ::testing::ValuesIn(testing::kComparisons),
                         [](const ::testing::TestParamInfo<Comparison>& param) {
                           return std::string(param.param.Name);
                         });

}  // namespace
}  // namespace beeldorama
