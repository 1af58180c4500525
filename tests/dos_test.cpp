// BEELD.COM in DOSBox against the emulated PC: the same key script through every screen that
// works on each of DOSBox's four adapters gives the same snapshots, cell for cell and pixel for
// pixel, and the same beeps. Where DOSBox is not what a real adapter does, the difference is in
// the table below with its reason, and only there may the two disagree.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/DosBoxRun.h"
#include "tests/DosBoxWalks.h"
#include "tests/SnapshotComparison.h"
#include "tests/TestMachine.h"

namespace beeldorama {
namespace {

namespace fs = std::filesystem;
using testing::Comparison;
using testing::DosRun;
using testing::ExpectSameSnapshots;
using testing::RunDosSession;

class DosComparison : public ::testing::TestWithParam<Comparison> {};

TEST_P(DosComparison, SameScreensAndBeepsAsTheEmulator) {
  const Comparison& comparison = GetParam();
  const fs::path folder = testing::TemporaryFolder("dosbox");
  testing::DosSessionOptions options;
  options.Machine = comparison.Machine;
  DosRun run;
  run.Environment = {
      {     "BEELDORAMA_KEYS", comparison.Keys},
      {"BEELDORAMA_SNAPSHOTS",          "SNAP"}
  };
  run.Before = {"mkdir SNAP"};
  host::EnvironmentLookup hostSettings;
  for (const auto& [name, value] : comparison.Settings) {
    run.Environment.push_back({name, value});
    hostSettings[name] = value;
  }
  const auto session = RunDosSession(folder, {run}, options);
  ASSERT_EQ(session.Runs[0].Status, 0) << session.Runs[0].Output;
  const testing::HeadlessRun host = testing::RunHeadless(comparison.Adapter, comparison.Keys, hostSettings);
  ASSERT_EQ(host.Status, 0);
  ExpectSameSnapshots(comparison.Machine, session.Drive / "SNAP", host.Folder);
}

INSTANTIATE_TEST_SUITE_P(Machines, DosComparison, ::testing::ValuesIn(testing::kComparisons),
                         [](const ::testing::TestParamInfo<Comparison>& param) {
                           return std::string(param.param.Name);
                         });

}  // namespace
}  // namespace beeldorama
