// Every way out of BEELD.COM leaves the PC as it was: the program runs again, and an ordinary
// program after it, in the same DOSBox session, whichever way the run before ended. And no
// setting, however odd, crashes it or leaves the session broken.
#include <gtest/gtest.h>

#include <sys/mount.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "run/KeyScriptParser.h"
#include "tests/harness/DosBoxRun.h"
#include "tests/harness/TestMachine.h"

namespace beeldorama {
namespace {

namespace fs = std::filesystem;
using testing::DosRun;
using testing::FirstLine;
using testing::RunDosSession;
using testing::Scripted;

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
      {"script used up", Scripted("a z z"), 3, "beeldorama: BEELDORAMA_KEYS is op; het programma stopt"},
      {"Ctrl+C", Scripted("a z Ctrl+c"), 130, "beeldorama: gestopt door Ctrl+C"},
      {"snapshot folder missing", Scripted("a z Esc", "NOSUCH"), 2,
       "beeldorama: BEELDORAMA_SNAPSHOTS=NOSUCH: in de map kan niet worden geschreven (de map bestaat niet)"},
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
  for (const auto& entry : fs::directory_iterator(session.Drive / "SNAP" / "RUN001")) {
    const fs::path name = entry.path().filename();
    if (name == "SPEAKER.LOG" || name == "RUN.INI") continue;
    EXPECT_NE(name.extension(), ".TMP") << name;
    fs::path info = entry.path();
    info.replace_extension(".INF");
    EXPECT_TRUE(fs::exists(info)) << name << " without its .INF";
  }
}

// Fills the disk to its last byte.
void Fill(const fs::path& folder) {
  std::ofstream filler(folder / "FILLER", std::ios::binary);
  const std::string block(512, 'x');
  while (filler.write(block.data(), static_cast<std::streamsize>(block.size())) && filler.flush()) {
  }
  filler.clear();
  for (char byte = 'x'; filler.put(byte) && filler.flush();) {
  }
}

TEST(DosExitTest, ASnapshotFileThatDosSaysItWroteButDidNotIsAFullDisk) {
  // DOSBox takes a small file's bytes and loses them when it closes the file on a full host
  // folder, saying nothing: the size DOS gives afterwards is what tells.
  std::unique_ptr<SmallDisk> disk;
  testing::DosSessionOptions options;
  options.PrepareDrive = [&disk](const fs::path& drive) {
    disk = std::make_unique<SmallDisk>(drive / "SNAP");
    if (disk->Mounted()) Fill(drive / "SNAP");
  };
  const auto session = RunDosSession(testing::TemporaryFolder("dosbox"), {Scripted("a Esc", "SNAP")}, options);
  if (!disk->Mounted()) GTEST_SKIP() << "mounting a small tmpfs needs root";
  EXPECT_EQ(session.Runs[0].Status, 2);
  EXPECT_EQ(session.Runs[0].Output,
            "beeldorama: BEELDORAMA_SNAPSHOTS: kan SNAP\\RUN001\\RUN.INI niet schrijven: de schijf is vol\r\n");
  std::vector<std::string> left;
  for (const auto& entry : fs::directory_iterator(session.Drive / "SNAP" / "RUN001"))
    left.push_back(entry.path().filename());
  EXPECT_EQ(left, (std::vector<std::string>{"SPEAKER.LOG"}));
}

TEST(DosExitTest, OddSettingsGiveOneLineOrAreIgnored) {
  struct Case {
    const char* What;
    std::vector<std::pair<std::string, std::string>> Environment;
    int Status;
    std::string Message;  // the whole first line, or its start where it ends in "..."
  };
  const std::string longFolder(70, 'A');
  const std::string choices = std::string("; kies uit: ") + run::kKeyScriptChoices;
  std::string manyKeys = "a";
  for (int i = 0; i < 256; ++i) manyKeys += " x";
  std::string longScript = "a";
  while (longScript.size() <= 600) longScript += " Esc";
  // clang-format off
  const std::vector<Case> cases = {
      {"unknown key", {{"BEELDORAMA_KEYS", "a F13"}}, 2, "beeldorama: BEELDORAMA_KEYS: onbekende toets \"F13\"" + choices},
      {"group left open", {{"BEELDORAMA_KEYS", "a (1 2"}}, 2, "beeldorama: BEELDORAMA_KEYS: onbekende toets \"(\"" + choices},
      {"257 known keys", {{"BEELDORAMA_KEYS", manyKeys}}, 2,
       "beeldorama: BEELDORAMA_KEYS: het script heeft te veel toetsen (hooguit 256)"},
      {"a script beyond what is read", {{"BEELDORAMA_KEYS", longScript}}, 2,
       "beeldorama: BEELDORAMA_KEYS: het script is te lang (hooguit 600 tekens)"},
      {"escape sequences in a token", {{"BEELDORAMA_KEYS", "a \x1b[2J\x1b[5m Esc"}}, 2,
       "beeldorama: BEELDORAMA_KEYS: onbekende toets \"\\x1B[2J\\x1B[5m\"" + choices},
      {"folder name too long", {{"BEELDORAMA_KEYS", "a Esc"}, {"BEELDORAMA_SNAPSHOTS", longFolder}}, 2,
       "beeldorama: BEELDORAMA_SNAPSHOTS=" + longFolder + ": in de map kan niet worden geschreven (de naam is leeg of te lang)"},
      {"folder on no drive", {{"BEELDORAMA_KEYS", "a Esc"}, {"BEELDORAMA_SNAPSHOTS", "Q:\\SNAP"}}, 2,
       "beeldorama: BEELDORAMA_SNAPSHOTS=Q:\\SNAP: in de map kan niet worden geschreven..."},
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
    const std::string line = FirstLine(session.Runs[i].Output);
    const std::string& message = cases[i].Message;
    if (message.ends_with("..."))
      EXPECT_EQ(line.substr(0, message.size() - 3), message.substr(0, message.size() - 3)) << cases[i].What;
    else
      EXPECT_EQ(line, message) << cases[i].What;
  }
  EXPECT_TRUE(session.AfterwardsRan);
}

}  // namespace
}  // namespace beeldorama
