// Every way out of BEELD.COM leaves the PC as it was: the program runs again, and an ordinary
// program after it, in the same DOSBox session, whichever way the run before ended. And no
// setting, however odd, crashes it or leaves the session broken.
#include <gtest/gtest.h>

#include <sys/mount.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>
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

std::string FirstLine(const std::string& text) { return text.substr(0, text.find_first_of("\r\n")); }

TEST(DosExitTest, EveryWayOutLeavesThePcAsItWas) {
  struct Case {
    const char* What;
    DosRun Run;
    int Status;
    const char* Message;
  };
  // Each ends with a beep queued or sounding, so the timer is sped up and hooked when it ends.
  // clang-format off
  const std::vector<Case> cases = {
      {"normal end", Scripted("a z Esc"), 0, ""},
      {"script used up", Scripted("a z z"), 3, "beeldorama: BEELDORAMA_KEYS is op, de run stopt"},
      {"Ctrl+C", Scripted("a z Ctrl+c"), 130, "beeldorama: gestopt door Ctrl+C"},
      {"snapshot folder missing", Scripted("a z Esc", "NOSUCH"), 2,
       "beeldorama: BEELDORAMA_SNAPSHOTS=NOSUCH: map is niet te beschrijven (de map bestaat niet)"},
      {"a test screen, then Esc", Scripted("a z 9 z Esc"), 0, ""},
      {"graphics screen left by Ctrl+C", Scripted("a 9 Ctrl+c"), 130, "beeldorama: gestopt door Ctrl+C"},
  };
  // clang-format on
  std::vector<DosRun> runs;
  for (const Case& c : cases) runs.push_back(c.Run);
  testing::DosSessionOptions options;
  options.Afterwards = "MEM";
  const auto session = RunDosSession(testing::TemporaryFolder("dosbox"), runs, options);
  for (size_t i = 0; i < cases.size(); ++i) {
    EXPECT_EQ(session.Runs[i].Status, cases[i].Status) << cases[i].What;
    EXPECT_EQ(FirstLine(session.Runs[i].Output), cases[i].Message) << cases[i].What;
  }
  // A timer interrupt still pointing into the program's memory would bring this one down.
  EXPECT_TRUE(session.AfterwardsRan);
  EXPECT_NE(session.Afterwards.find("free"), std::string::npos) << session.Afterwards;
}

// A tmpfs of a few pages under the DOS drive; needs root.
class SmallDisk {
public:
  explicit SmallDisk(fs::path folder) : folder_(std::move(folder)) {
    fs::create_directories(folder_);
    mounted_ = mount("beeldorama-test", folder_.c_str(), "tmpfs", MS_NOSUID | MS_NODEV, "size=32k") == 0;
  }
  ~SmallDisk() {
    if (mounted_) umount2(folder_.c_str(), MNT_DETACH);
  }
  SmallDisk(const SmallDisk&) = delete;
  SmallDisk& operator=(const SmallDisk&) = delete;
  bool Mounted() const { return mounted_; }

private:
  fs::path folder_;
  bool mounted_ = false;
};

TEST(DosExitTest, TooLittleMemoryGivesOneLine) {
  // LOADFIX takes the memory given before it starts the program; its own status is always 0.
  DosRun cramped = Scripted("a Esc");
  cramped.Command = "LOADFIX -560 BEELD.COM";
  testing::DosSessionOptions options;
  options.Afterwards = "MEM";
  const auto session = RunDosSession(testing::TemporaryFolder("dosbox"), {cramped, Scripted("a Esc")}, options);
  EXPECT_NE(session.Runs[0].Output.find("\nbeeldorama: te weinig vrij geheugen\r\n"), std::string::npos)
      << session.Runs[0].Output;
  EXPECT_EQ(session.Runs[1].Status, 0);
  EXPECT_TRUE(session.AfterwardsRan);
}

TEST(DosExitTest, AFullDiskEndsTheRunWithOnlyWholeSnapshots) {
  std::unique_ptr<SmallDisk> disk;
  testing::DosSessionOptions options;
  options.Afterwards = "MEM";
  options.PrepareDrive = [&disk](const fs::path& drive) { disk = std::make_unique<SmallDisk>(drive / "SNAP"); };
  // The 640 x 480 screen's picture alone is larger than the disk.
  const auto session = RunDosSession(testing::TemporaryFolder("dosbox"), {Scripted("a 9 a 9 a Esc", "SNAP")}, options);
  if (!disk->Mounted()) GTEST_SKIP() << "mounting a small tmpfs needs root";
  EXPECT_EQ(session.Runs[0].Status, 2);
  EXPECT_NE(session.Runs[0].Output.find("niet schrijven: de schijf is vol"), std::string::npos)
      << session.Runs[0].Output;
  EXPECT_TRUE(session.AfterwardsRan);
  // Each snapshot whole or not at all: every file but the log belongs to a snapshot with its .INF.
  for (const auto& entry : fs::directory_iterator(session.Drive / "SNAP")) {
    const fs::path name = entry.path().filename();
    if (name == "SPEAKER.LOG") continue;
    EXPECT_NE(name.extension(), ".TMP") << name;
    fs::path info = entry.path();
    info.replace_extension(".INF");
    EXPECT_TRUE(fs::exists(info)) << name << " without its .INF";
  }
}

TEST(DosExitTest, OddSettingsGiveOneLineOrAreIgnored) {
  struct Case {
    const char* What;
    std::vector<std::pair<std::string, std::string>> Environment;
    int Status;
    const char* MessageStart;
  };
  const std::string longFolder(70, 'A');
  // clang-format off
  const std::vector<Case> cases = {
      {"unknown key", {{"BEELDORAMA_KEYS", "a F13"}}, 2, "beeldorama: BEELDORAMA_KEYS=a F13: onbekende toets \"F13\""},
      {"group left open", {{"BEELDORAMA_KEYS", "a (1 2"}}, 2, "beeldorama: BEELDORAMA_KEYS=a (1 2: onbekende toets \"(\""},
      {"folder name too long", {{"BEELDORAMA_KEYS", "a Esc"}, {"BEELDORAMA_SNAPSHOTS", longFolder}}, 2,
       "beeldorama: BEELDORAMA_SNAPSHOTS="},
      {"folder on no drive", {{"BEELDORAMA_KEYS", "a Esc"}, {"BEELDORAMA_SNAPSHOTS", "Q:\\SNAP"}}, 2,
       "beeldorama: BEELDORAMA_SNAPSHOTS=Q:\\SNAP: map is niet te beschrijven"},
      {"odd switches are ignored", {{"BEELDORAMA_KEYS", "a Esc"}, {"HERC", "?"}, {"VGA", "123"}, {"CGASNOWCHK", "x"}},
       0, ""},
      {"switches by their first letter", {{"BEELDORAMA_KEYS", "a 9 a Esc"}, {"VGA", "nee"}, {"CGASNOWCHK", "Yes"}},
       0, ""},
      {"a group larger than the keyboard buffer", {{"BEELDORAMA_KEYS", "a (z z z z z z z z z z z z z z z z z z z z) Esc"}},
       0, ""},
      {"keys in every form", {{"BEELDORAMA_KEYS", "( a ) Alt+x Ctrl+z F12 Left Space ) Esc"}}, 0, ""},
  };
  // clang-format on
  std::vector<DosRun> runs;
  for (const Case& c : cases) runs.push_back(DosRun{c.Environment, {}});
  testing::DosSessionOptions options;
  options.Afterwards = "MEM";
  const auto session = RunDosSession(testing::TemporaryFolder("dosbox"), runs, options);
  for (size_t i = 0; i < cases.size(); ++i) {
    EXPECT_EQ(session.Runs[i].Status, cases[i].Status) << cases[i].What << ": " << session.Runs[i].Output;
    EXPECT_EQ(FirstLine(session.Runs[i].Output).rfind(cases[i].MessageStart, 0), 0u)
        << cases[i].What << ": " << session.Runs[i].Output;
  }
  EXPECT_TRUE(session.AfterwardsRan);
}

}  // namespace
}  // namespace beeldorama
