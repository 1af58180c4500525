// Where the program writes: a new folder of its own inside the folder it was given, numbered after
// the runs there, with new files of its own in it, never through a link and never over a file that
// is there; nothing else in the folder is touched.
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
    const char* Name;  // planted as a link: before the run in the folder given, later in the run's own
    int At;            // before the run (0), or while the program waits for that key group
    bool Dangling;     // to a file that is not there, else to a file of someone else's
    int Status;
  };
  // On the CGA, "4" beeps: its line comes at wait 3.
  const Case cases[] = {
      {".beeldorama-probe", 0, false, 0},
      {           "run001", 0, false, 0}, // the run takes the next number
      {           "run001", 0,  true, 0},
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
      const fs::path planted = (test.At == 0 ? folder : folder / "run001") / test.Name;
      const auto plant = [&] {
        fs::remove(planted);
        fs::create_symlink(victim, planted);
        ASSERT_EQ(lchown(planted.c_str(), owner, owner), 0);
      };

      const host::RunResult result = RunInto(folder, "x 4 Esc", test.At, plant);
      EXPECT_EQ(result.Status, test.Status) << result.Message;
      if (test.Status == 2) {
        EXPECT_NE(result.Message.find(test.Name), std::string::npos) << result.Message;
        EXPECT_EQ(result.Message.find('\n'), std::string::npos) << result.Message;
      }
      EXPECT_EQ(fs::exists(victim) ? ReadFile(victim) : "", test.Dangling ? "" : "not the program's\n");
      EXPECT_TRUE(fs::is_symlink(planted));
      const fs::path own = folder / (test.At == 0 && std::string(test.Name) == "run001" ? "run002" : "run001");
      EXPECT_TRUE(fs::exists(own / "001.info"));
      for (const auto& [name, content] : FolderContents(own))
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

TEST(WrittenFilesTest, EachRunHasAFolderOfItsOwnAndTheEarlierOnesStayAsTheyWere) {
  const fs::path place = testing::TemporaryFolder("twice");
  const fs::path folder = place / "snapshots";
  ASSERT_EQ(RunBinaryInto(folder, place / "first").Status, 0);
  const auto first = FolderContents(folder / "run001");
  ASSERT_TRUE(first.contains("002.png") && !first.at("speaker.log").empty() && first.contains("run.ini"));

  const BinaryRun second = RunBinaryInto(folder, place / "second");
  EXPECT_EQ(second.Status, 0) << second.Errors;
  EXPECT_EQ(FolderContents(folder / "run001"), first);
  EXPECT_EQ(FolderContents(folder / "run002"), first) << "the same run, the same files";
}

TEST(WrittenFilesTest, TheRunTakesTheNumberAfterTheHighestAndNothingElseInTheFolderIsTouched) {
  struct Case {
    const char* Folder;  // inside a fresh place
    std::vector<const char*> Holds;
    std::vector<const char*> Runs;  // folders
    const char* Own;                // the run's folder; null when it is refused
    const char* Error;
  };
  const Case cases[] = {
      {"new", {}, {}, "run001", nullptr},
      {"new/and/deeper", {}, {}, nullptr, "in de map kan niet worden geschreven"},
      {"others", {"notes.txt", "12.png", "abc.info", "speaker", "0001", "001"}, {}, "run001", nullptr},
      {"an earlier kind", {"speaker.log", "001.info", "007.attr", "1000.info"}, {}, "run001", nullptr},
      {"runs", {"run003"}, {"run007", "run0010", "RUN009", "runs", "run12"}, "run008", nullptr},
      {"many", {}, {"run999"}, "run1000", nullptr},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.Folder);
    const fs::path place = testing::TemporaryFolder("folders");
    const fs::path folder = place / test.Folder;
    if (!test.Holds.empty() || !test.Runs.empty()) fs::create_directories(folder);
    for (const char* name : test.Holds) std::ofstream(folder / name) << "someone's " << name;
    for (const char* name : test.Runs) fs::create_directory(folder / name);

    const BinaryRun run = RunBinaryInto(folder, place / "errors");
    EXPECT_EQ(run.Status, test.Own ? 0 : 2) << run.Errors;
    if (test.Error) {
      EXPECT_NE(run.Errors.find(test.Error), std::string::npos) << run.Errors;
      EXPECT_EQ(std::count(run.Errors.begin(), run.Errors.end(), '\n'), 1) << run.Errors;
    }
    if (test.Own) {
      EXPECT_TRUE(fs::exists(folder / test.Own / "001.info"));
    }
    // The parents of a new folder are not made.
    EXPECT_EQ(fs::exists(place / "new"), std::string(test.Folder) == "new");
    for (const char* name : test.Holds) EXPECT_EQ(ReadFile(folder / name), std::string("someone's ") + name);
    for (const char* name : test.Runs) EXPECT_TRUE(fs::is_empty(folder / name)) << name;
  }
}

// The run's description says which PC it was, what the probe saw and what the run was given,
// values escaped.
TEST(WrittenFilesTest, TheRunsDescriptionSaysWhereItCameFrom) {
  const testing::HeadlessRun run =
      testing::RunHeadless("ega64", "a Esc", {{"HERC", "n\x1B[31m"}, {"CGASNOWCHK", "Y"}});
  ASSERT_EQ(run.Status, 0);
  const std::string description = run.Read("run.ini");
  // The version first, as the program's --version gives it.
  ASSERT_EQ(description.rfind("version=", 0), 0u) << description;
  EXPECT_EQ(description.substr(description.find('\n') + 1),
            "machine=emulated\n"
            "adapter=ega64\n"
            "display=ega64\n"
            "start_mode=03\n"
            "ega_memory_code=0\n"
            "ega_monitor=colour\n"
            "display_code=00\n"
            "HERC=n\\x1B[31m\n"
            "CGASNOWCHK=Y\n"
            "keys=a Esc\n");
  const testing::HeadlessRun hercules = testing::RunHeadless("hercules", "a Esc");
  EXPECT_NE(hercules.Read("run.ini").find("display=hercules\nstart_mode=07\nega_bios=none\nretrace_changes=10\n"),
            std::string::npos)
      << hercules.Read("run.ini");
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
