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

TEST(DosFilesTest, ASecondRunHasAFolderOfItsOwnAndTheFirstStaysAsItWas) {
  DosRun first = Into("SNAP");
  first.Before = {"mkdir SNAP"};
  // What the first run left, kept aside by DOS before the second run starts.
  DosRun second = Into("SNAP");
  second.Before = {"mkdir FIRST", "copy SNAP\\RUN001\\*.* FIRST"};
  const auto session = RunDosSession(testing::TemporaryFolder("dosbox"), {first, second});
  ASSERT_EQ(session.Runs[0].Status, 0) << session.Runs[0].Output;
  const auto kept = FolderContents(session.Drive / "FIRST");
  ASSERT_TRUE(kept.contains("003.PNG") && !kept.at("SPEAKER.LOG").empty() && kept.contains("RUN.INI"));

  // A real PC's facts: DOSBox's VGA BIOS, its system BIOS's date and model byte, its processor.
  const std::string description = kept.at("RUN.INI");
  for (const char* line : {"version=", "\r\nmachine=dos\r\ndisplay=vga\r\nstart_mode=03\r\n", "\r\nvideo_rom_bytes=",
                           "\r\nbios_date=01/01/92\r\nmodel_byte=FC\r\nprocessor=", "\r\nkeys=a z 9 a Esc\r\n"})
    EXPECT_NE(description.find(line), std::string::npos) << line << " in\n" << description;

  EXPECT_EQ(session.Runs[1].Status, 0) << session.Runs[1].Output;
  ExpectSameFiles(FolderContents(session.Drive / "SNAP" / "RUN001"), kept);
  EXPECT_TRUE(fs::exists(session.Drive / "SNAP" / "RUN002" / "003.PNG"));
}

TEST(DosFilesTest, TheRunTakesTheNumberAfterTheHighestAndNothingElseIsTouched) {
  struct Case {
    const char* Folder;
    std::vector<const char*> Holds;
    std::vector<const char*> Runs;  // folders there before
    const char* Own;
  };
  // clang-format off
  const std::vector<Case> cases = {
      {"OTHERS", {"NOTES.TXT", "12.PNG", "ABC.INF", "SPEAKER", "001"}, {},                            "RUN001"},
      // The files of a run from before runs had folders of their own.
      {"EARLIER", {"SPEAKER.LOG", "009.PNG", "007.ATR", "1000.INF", "001.TMP"}, {},                 "RUN001"},
      {"RUNS", {"RUN003"}, {"RUN004", "RUN0010", "RUN12", "RUNS"},                                  "RUN005"},
  };
  // clang-format on
  std::vector<DosRun> runs;
  for (const Case& test : cases) runs.push_back(Into(test.Folder));
  testing::DosSessionOptions options;
  options.PrepareDrive = [&cases](const fs::path& drive) {
    for (const Case& test : cases) {
      fs::create_directory(drive / test.Folder);
      for (const char* name : test.Holds) std::ofstream(drive / test.Folder / name) << "someone's " << name;
      for (const char* name : test.Runs) fs::create_directory(drive / test.Folder / name);
    }
  };
  const auto session = RunDosSession(testing::TemporaryFolder("dosbox"), runs, options);
  for (size_t i = 0; i < cases.size(); ++i) {
    const Case& test = cases[i];
    SCOPED_TRACE(test.Folder);
    EXPECT_EQ(session.Runs[i].Status, 0) << session.Runs[i].Output;
    EXPECT_EQ(session.Runs[i].Output, "");
    EXPECT_TRUE(fs::exists(session.Drive / test.Folder / test.Own / "003.INF"));
    const Contents contents = FolderContents(session.Drive / test.Folder);
    for (const char* name : test.Holds) EXPECT_EQ(contents.at(name), std::string("someone's ") + name);
    for (const char* name : test.Runs) EXPECT_TRUE(fs::is_empty(session.Drive / test.Folder / name)) << name;
  }
}

}  // namespace
}  // namespace beeldorama
