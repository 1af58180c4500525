// The DOS session in DOSBox-X gives what the DOSBox session gives: each run's exit status and
// output, the files the runs left on the drive, the program run afterwards; and a session that
// never ends still comes back, with what the runs before it left.
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <string>
#include <vector>

#include "tests/DosBoxRun.h"
#include "tests/TestMachine.h"

namespace beeldorama {
namespace {

namespace fs = std::filesystem;
using testing::DosRun;
using testing::RunDosSession;

DosRun Scripted(const std::string& keys, const std::string& snapshots = "") {
  DosRun run;
  run.Environment.push_back({"BEELDORAMA_KEYS", keys});
  if (!snapshots.empty()) run.Environment.push_back({"BEELDORAMA_SNAPSHOTS", snapshots});
  return run;
}

// Waits until the BIOS tick count at 0040:006Ch has gone up by two, then says "tikt": it hangs
// where the timer interrupt no longer ticks. (DOSBox-X's own MEM is missing and its CHOICE /T
// brings its WebAssembly build down.)
// clang-format off
const std::vector<char> kTickWaiter = {
    '\xB8', '\x40', '\x00',                   // mov ax, 0040h
    '\x8E', '\xC0',                           // mov es, ax
    '\x26', '\x8B', '\x1E', '\x6C', '\x00',   // mov bx, es:[006Ch]
    '\x26', '\xA1', '\x6C', '\x00',           // wait: mov ax, es:[006Ch]
    '\x29', '\xD8',                           // sub ax, bx
    '\x83', '\xF8', '\x02',                   // cmp ax, 2
    '\x72', '\xF5',                           // jb wait
    '\xBA', '\x1D', '\x01',                   // mov dx, text
    '\xB4', '\x09',                           // mov ah, 09h: write the text up to "$"
    '\xCD', '\x21',                           // int 21h
    '\xC3',                                   // ret
    't', 'i', 'k', 't', '$'};
// clang-format on

std::string FirstLine(const std::string& text) { return text.substr(0, text.find_first_of("\r\n")); }

class DosBoxXRunTest : public ::testing::Test {
protected:
  void SetUp() override {
    const std::string missing = testing::DosBoxXMissing();
    ASSERT_TRUE(missing.empty()) << missing;
    options_.Peer = testing::DosPeer::DosBoxX;
  }
  testing::DosSessionOptions options_;
};

TEST_F(DosBoxXRunTest, StatusesOutputAndFilesComeBack) {
  struct Case {
    const char* What;
    DosRun Run;
    int Status;
    const char* Message;
  };
  DosRun snapshots = Scripted("a Esc", "SNAP");
  snapshots.Before = {"mkdir SNAP"};
  // clang-format off
  const std::vector<Case> cases = {
      {"normal end, into a folder", snapshots, 0, ""},
      {"script used up", Scripted("a z z"), 3, "beeldorama: BEELDORAMA_KEYS is op, de run stopt"},
      {"Ctrl+C", Scripted("a z Ctrl+c"), 130, "beeldorama: gestopt door Ctrl+C"},
      {"snapshot folder missing", Scripted("a z Esc", "NOSUCH"), 2,
       "beeldorama: BEELDORAMA_SNAPSHOTS=NOSUCH: map is niet te beschrijven (de map bestaat niet)"},
  };
  // clang-format on
  std::vector<DosRun> runs;
  for (const Case& c : cases) runs.push_back(c.Run);
  options_.Afterwards = "TICKS.COM";
  options_.PrepareDrive = [](const fs::path& drive) {
    std::ofstream(drive / "TICKS.COM", std::ios::binary).write(kTickWaiter.data(), kTickWaiter.size());
  };
  const auto session = RunDosSession(testing::TemporaryFolder("dosboxx"), runs, options_);
  for (size_t i = 0; i < cases.size(); ++i) {
    EXPECT_EQ(session.Runs[i].Status, cases[i].Status) << cases[i].What;
    EXPECT_EQ(FirstLine(session.Runs[i].Output), cases[i].Message) << cases[i].What;
  }
  // The timer still ticks after a run that ended by Ctrl+C.
  EXPECT_TRUE(session.AfterwardsRan);
  EXPECT_EQ(session.Afterwards, "tikt");
  // Title, list and the screen left behind.
  EXPECT_TRUE(fs::exists(session.Drive / "SNAP" / "003.INF"));
  EXPECT_FALSE(fs::exists(session.Drive / "SNAP" / "004.INF"));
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
