// BEELD.COM's snapshot folder in DOSBox: a folder with another run's snapshots is refused before
// anything is drawn, and no file that was there is ever replaced.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "tests/harness/DosBoxRun.h"
#include "tests/harness/TestMachine.h"

namespace beeldorama {
namespace {

namespace fs = std::filesystem;
using testing::DosRun;
using testing::RunDosSession;

using Contents = std::map<std::string, std::string>;

Contents FolderContents(const fs::path& folder) {
  Contents contents;
  for (const auto& entry : fs::directory_iterator(folder)) {
    std::ifstream stream(entry.path(), std::ios::binary);
    std::ostringstream content;
    content << stream.rdbuf();
    contents[entry.path().filename().string()] = content.str();
  }
  return contents;
}

// The same names, each with the same bytes; a difference named, not printed whole.
void ExpectSameFiles(const Contents& actual, const Contents& expected) {
  std::vector<std::string> actualNames, expectedNames;
  for (const auto& [name, content] : actual) actualNames.push_back(name);
  for (const auto& [name, content] : expected) expectedNames.push_back(name);
  EXPECT_EQ(actualNames, expectedNames);
  for (const auto& [name, content] : expected)
    EXPECT_TRUE(!actual.contains(name) || actual.at(name) == content) << name << " is not as it was";
}

DosRun Into(const std::string& folder) {
  // "z" on the list beeps, so the log has a line.
  DosRun run;
  run.Environment = {
      {     "BEELDORAMA_KEYS", "a z 9 a Esc"},
      {"BEELDORAMA_SNAPSHOTS",        folder}
  };
  return run;
}

std::string Refusal(const std::string& folder, const std::string& used) {
  return "beeldorama: BEELDORAMA_SNAPSHOTS=" + folder + ": de map heeft al snapshots (" + used +
         "); kies een lege of nieuwe map\r\n";
}

TEST(DosFilesTest, ASecondRunIntoTheSameFolderIsRefusedAndTheFirstStaysAsItWas) {
  DosRun first = Into("SNAP");
  first.Before = {"mkdir SNAP"};
  // What the first run left, kept aside by DOS before the second run starts.
  DosRun second = Into("SNAP");
  second.Before = {"mkdir FIRST", "copy SNAP\\*.* FIRST"};
  const auto session = RunDosSession(testing::TemporaryFolder("dosbox"), {first, second});
  ASSERT_EQ(session.Runs[0].Status, 0) << session.Runs[0].Output;
  const auto kept = FolderContents(session.Drive / "FIRST");
  ASSERT_TRUE(kept.contains("003.PNG") && !kept.at("SPEAKER.LOG").empty());

  EXPECT_EQ(session.Runs[1].Status, 2);
  EXPECT_EQ(session.Runs[1].Output, Refusal("SNAP", "001.ATR"));
  ExpectSameFiles(FolderContents(session.Drive / "SNAP"), kept);
}

TEST(DosFilesTest, OnlyAFolderWithoutSnapshotsIsTakenAndNothingInItIsReplaced) {
  struct Case {
    const char* Folder;
    std::vector<const char*> Holds;
    int Status;
    std::string Output;
    std::vector<const char*> Made;  // by a run that fails
  };
  // clang-format off
  const std::vector<Case> cases = {
      {"OTHERS", {"NOTES.TXT", "12.PNG", "ABC.INF", "SPEAKER", "001"}, 0, "", {}},
      {"LOG", {"SPEAKER.LOG"}, 2, Refusal("LOG", "SPEAKER.LOG"), {}},
      {"ONE", {"NOTES.TXT", "009.PNG", "007.ATR"}, 2, Refusal("ONE", "007.ATR"), {}},
      {"MANY", {"1000.INF"}, 2, Refusal("MANY", "1000.INF"), {}},
      // An earlier run's temporary file, or any other NNN.*, is a run's too.
      {"TEMP", {"001.TMP"}, 2, Refusal("TEMP", "001.TMP"), {}},
      {"BAK", {"NOTES.TXT", "001.BAK"}, 2, Refusal("BAK", "001.BAK"), {}},
  };
  // clang-format on
  std::vector<DosRun> runs;
  for (const Case& test : cases) runs.push_back(Into(test.Folder));
  testing::DosSessionOptions options;
  options.PrepareDrive = [&cases](const fs::path& drive) {
    for (const Case& test : cases) {
      fs::create_directory(drive / test.Folder);
      for (const char* name : test.Holds) std::ofstream(drive / test.Folder / name) << "someone's " << name;
    }
  };
  const auto session = RunDosSession(testing::TemporaryFolder("dosbox"), runs, options);
  for (size_t i = 0; i < cases.size(); ++i) {
    const Case& test = cases[i];
    SCOPED_TRACE(test.Folder);
    EXPECT_EQ(session.Runs[i].Status, test.Status);
    EXPECT_EQ(session.Runs[i].Output, test.Output);
    const Contents contents = FolderContents(session.Drive / test.Folder);
    Contents expected;
    for (const char* name : test.Holds) expected[name] = std::string("someone's ") + name;
    for (const char* name : test.Made) expected[name] = "";
    if (test.Status == 0) {
      EXPECT_TRUE(contents.contains("003.INF"));
      for (const auto& [name, content] : expected) EXPECT_EQ(contents.at(name), content);
    } else {
      ExpectSameFiles(contents, expected);
    }
  }
}

}  // namespace
}  // namespace beeldorama
