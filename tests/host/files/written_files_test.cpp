// Where the program writes: new files of its own inside the folder it was given, never through a
// link and never over a file that is there, and no folder that holds another run's snapshots.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "host/Application.h"
#include "host/Session.h"
#include "host/headless/HeadlessFrontEnd.h"
#include "host/script/Snapshots.h"
#include "tests/harness/TestMachine.h"

namespace beeldorama {
namespace {

namespace fs = std::filesystem;

constexpr uid_t kNobody = 65534;

std::string ReadFile(const fs::path& path) {
  std::ifstream stream(path, std::ios::binary);
  std::ostringstream content;
  content << stream.rdbuf();
  return content.str();
}

std::map<std::string, std::string> FolderContents(const fs::path& folder) {
  std::map<std::string, std::string> contents;
  for (const auto& entry : fs::directory_iterator(folder))
    contents[entry.path().filename().string()] =
        fs::is_symlink(entry.symlink_status()) ? "link" : ReadFile(entry.path());
  return contents;
}

// A headless CGA run into the folder; the first failure is the one that names the file, and the
// end's last snapshot fails the same way.
host::RunResult RunInto(const fs::path& folder, const char* keys, int at, const std::function<void()>& action) {
  const testing::FolderRun run = testing::RunIntoFolder(folder, keys, at, action);
  return run.First.Status == 2 ? run.First : run.Result;
}

TEST(WrittenFilesTest, NothingIsWrittenThroughALinkPlantedInTheFolder) {
  struct Case {
    const char* Name;  // planted as a link
    int At;            // before the run (0), or while the program waits for that key group
    bool Dangling;     // to a file that is not there, else to a file of someone else's
    int Status;
  };
  // On the CGA, "4" beeps: its line comes at wait 3.
  const Case cases[] = {
      {".beeldorama-probe", 0, false, 0},
      {  "speaker.log.tmp", 0, false, 2},
      {      "001.png.tmp", 0,  true, 2},
      {      "002.txt.tmp", 2, false, 2},
      {     "002.attr.tmp", 2,  true, 2},
      {          "002.png", 2,  true, 2},
      {     "002.info.tmp", 2, false, 2},
      {      "speaker.log", 3, false, 2},
  };
  std::vector<uid_t> owners = {geteuid()};
  // A folder of another user's, with that user's links in it, and a run as root.
  if (geteuid() == 0) owners.push_back(kNobody);
  for (const uid_t owner : owners) {
    for (const Case& test : cases) {
      SCOPED_TRACE(std::string(test.Name) + " owned by " + std::to_string(owner));
      const fs::path place = testing::TemporaryFolder("place");
      const fs::path folder = place / "snapshots", victim = place / "victim";
      fs::create_directory(folder);
      ASSERT_EQ(chown(folder.c_str(), owner, owner), 0);
      if (!test.Dangling) std::ofstream(victim) << "not the program's\n";
      const auto plant = [&] {
        fs::remove(folder / test.Name);
        fs::create_symlink(victim, folder / test.Name);
        ASSERT_EQ(lchown((folder / test.Name).c_str(), owner, owner), 0);
      };

      const host::RunResult result = RunInto(folder, "x 4 Esc", test.At, plant);
      EXPECT_EQ(result.Status, test.Status) << result.Message;
      if (test.Status == 2) {
        EXPECT_NE(result.Message.find(test.Name), std::string::npos) << result.Message;
        EXPECT_EQ(result.Message.find('\n'), std::string::npos) << result.Message;
      }
      EXPECT_EQ(fs::exists(victim) ? ReadFile(victim) : "", test.Dangling ? "" : "not the program's\n");
      EXPECT_TRUE(fs::is_symlink(folder / test.Name));
      for (const auto& [name, content] : FolderContents(folder))
        EXPECT_TRUE(name == test.Name || !name.ends_with(".tmp")) << name << " was left behind";
    }
  }
}

struct BinaryRun {
  int Status;
  std::string Errors;
};

// The real program, headless on the CGA, into the folder.
BinaryRun RunBinaryInto(const fs::path& folder, const fs::path& errors) {
  const std::string command =
      "env -i BEELDORAMA_FRONTEND=headless BEELDORAMA_ADAPTER=cga 'BEELDORAMA_KEYS=x 4 Esc' "
      "BEELDORAMA_SNAPSHOTS='" +
      folder.string() + "' " BEELDORAMA_EXECUTABLE " </dev/null >/dev/null 2>'" + errors.string() + "'";
  const int status = std::system(command.c_str());
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, ReadFile(errors)};
}

TEST(WrittenFilesTest, ASecondRunIntoTheSameFolderIsRefusedAndTheFirstStaysAsItWas) {
  const fs::path place = testing::TemporaryFolder("twice");
  const fs::path folder = place / "snapshots";
  ASSERT_EQ(RunBinaryInto(folder, place / "first").Status, 0);
  const auto first = FolderContents(folder);
  ASSERT_TRUE(first.contains("002.png") && !first.at("speaker.log").empty());

  const BinaryRun second = RunBinaryInto(folder, place / "second");
  EXPECT_EQ(second.Status, 2);
  EXPECT_EQ(std::count(second.Errors.begin(), second.Errors.end(), '\n'), 1) << second.Errors;
  EXPECT_NE(second.Errors.find("de map heeft al snapshots (001.attr)"), std::string::npos) << second.Errors;
  EXPECT_EQ(FolderContents(folder), first);
}

TEST(WrittenFilesTest, OnlyAFolderWithoutSnapshotsIsTakenAndNothingElseInItIsTouched) {
  struct Case {
    const char* Folder;  // inside a fresh place
    std::vector<const char*> Holds;
    int Status;
    const char* Error;
  };
  const Case cases[] = {
      {           "new",                                                            {}, 0,                                   nullptr},
      {"new/and/deeper",                                                            {}, 2,    "in de map kan niet worden geschreven"},
      {        "others", {"notes.txt", "12.png", "abc.info", "speaker", "0001", "001"}, 0,                                   nullptr},
      {           "log",                                               {"speaker.log"}, 2, "de map heeft al snapshots (speaker.log)"},
      {           "one",                                     {"notes.txt", "007.attr"}, 2,    "de map heeft al snapshots (007.attr)"},
      {          "many",                                                 {"1000.info"}, 2,   "de map heeft al snapshots (1000.info)"},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.Folder);
    const fs::path place = testing::TemporaryFolder("folders");
    const fs::path folder = place / test.Folder;
    if (!test.Holds.empty()) fs::create_directories(folder);
    for (const char* name : test.Holds) std::ofstream(folder / name) << "someone's " << name;

    const BinaryRun run = RunBinaryInto(folder, place / "errors");
    EXPECT_EQ(run.Status, test.Status) << run.Errors;
    if (test.Error) {
      EXPECT_NE(run.Errors.find(test.Error), std::string::npos) << run.Errors;
      EXPECT_EQ(std::count(run.Errors.begin(), run.Errors.end(), '\n'), 1) << run.Errors;
    }
    EXPECT_EQ(fs::exists(folder / "001.info"), test.Status == 0);
    // The parents of a new folder are not made.
    EXPECT_EQ(fs::exists(place / "new"), std::string(test.Folder) == "new");
    for (const char* name : test.Holds) EXPECT_EQ(ReadFile(folder / name), std::string("someone's ") + name);
  }
}

// The system's other reasons a user meets are said in Dutch too, never in its own English.
TEST(WrittenFilesTest, TheReasonAFolderCannotBeUsedIsDutch) {
  const fs::path place = testing::TemporaryFolder("reasons");
  std::ofstream(place / "plain") << "a file, not a folder";
  const std::pair<fs::path, const char*> cases[] = {
      {place / "plain" / "snapshots", "(een deel van het pad is geen map)"},
      { place / std::string(300,                                 'n'),       "(de naam is te lang)"},
  };
  for (const auto& [folder, reason] : cases) {
    const BinaryRun run = RunBinaryInto(folder, place / "errors");
    EXPECT_EQ(run.Status, 2);
    EXPECT_NE(run.Errors.find(std::string("in de map kan niet worden geschreven ") + reason), std::string::npos)
        << run.Errors;
  }
}

}  // namespace
}  // namespace beeldorama
