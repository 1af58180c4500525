// The DOS session in DOSBox-X gives what the DOSBox session gives: the run's exit status and
// output and the files it left on the drive; and a session that never ends still comes back,
// with what the runs before it left.
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <string>
#include <vector>

#include "tests/harness/DosBoxRun.h"
#include "tests/harness/TestMachine.h"

namespace beeldorama {
namespace {

namespace fs = std::filesystem;
using testing::DosRun;
using testing::FirstLine;
using testing::RunDosSession;
using testing::Scripted;

class DosBoxXRunTest : public ::testing::Test {
protected:
  void SetUp() override {
    const std::string missing = testing::DosBoxXMissing();
    ASSERT_TRUE(missing.empty()) << missing;
    options_.Peer = testing::DosPeer::DosBoxX;
  }
  testing::DosSessionOptions options_;
};

struct ExitCase {
  const char* Name;
  DosRun Run;
  int Status;
  const char* Message;
};

// In DOSBox-X a program that ends after BEELD.COM in the same session now and then brings the
// emulator down, more often after a run that wrote snapshots, and so does BEELD.COM itself when
// it ends on a snapshot folder that is not there (DOS_Terminate closes a file object already
// freed). So each run here has a session of its own, and the missing folder is left to DOSBox.
class DosBoxXExitTest : public DosBoxXRunTest, public ::testing::WithParamInterface<ExitCase> {};

TEST_P(DosBoxXExitTest, StatusOutputAndFilesComeBack) {
  const ExitCase& exit = GetParam();
  DosRun run = exit.Run;
  run.Before = {"mkdir SNAP"};
  const auto session = RunDosSession(testing::TemporaryFolder("dosboxx"), {run}, options_);
  EXPECT_EQ(session.Runs[0].Status, exit.Status);
  EXPECT_EQ(FirstLine(session.Runs[0].Output), exit.Message);
  EXPECT_TRUE(fs::is_directory(session.Drive / "SNAP"));
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Ways, DosBoxXExitTest, ::testing::Values(
    ExitCase{"normal_end", Scripted("a z Esc"), 0, ""},
    ExitCase{"script_used_up", Scripted("a z z"), 3, "beeldorama: BEELDORAMA_KEYS is op; het programma stopt"},
    ExitCase{"ctrl_c", Scripted("a z Ctrl+c"), 130, "beeldorama: gestopt door Ctrl+C"}),
    [](const ::testing::TestParamInfo<ExitCase>& param) { return std::string(param.param.Name); });
// clang-format on

TEST_F(DosBoxXRunTest, TheSnapshotsComeBack) {
  DosRun run = Scripted("a Esc", "SNAP");
  run.Before = {"mkdir SNAP"};
  const auto session = RunDosSession(testing::TemporaryFolder("dosboxx"), {run}, options_);
  EXPECT_EQ(session.Runs[0].Status, 0);
  // Title, list and the screen left behind.
  EXPECT_TRUE(fs::exists(session.Drive / "SNAP" / "RUN001" / "003.INF"));
  EXPECT_FALSE(fs::exists(session.Drive / "SNAP" / "RUN001" / "004.INF"));
}

TEST_F(DosBoxXRunTest, ASessionThatNeverEndsComesBackWithWhatWasDone) {
  DosRun waits;
  waits.Command = "PAUSE";  // waits for a key that never comes
  options_.TimeoutSeconds = 5;
  const auto start = std::chrono::steady_clock::now();
  const auto session = RunDosSession(testing::TemporaryFolder("dosboxx"), {Scripted("a Esc"), waits}, options_);
  const auto took = std::chrono::steady_clock::now() - start;
  EXPECT_EQ(session.Runs[0].Status, 0);
  EXPECT_EQ(session.Runs[1].Status, -1);
  EXPECT_LT(took, std::chrono::seconds(25));
}

}  // namespace
}  // namespace beeldorama
