// BEELD.COM's snapshot folder in DOSBox: a folder with another run's snapshots is refused before
// anything is drawn, and no file that was there is ever replaced.
#include <gtest/gtest.h>

#include <cctype>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "tests/harness/BootRun.h"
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

// A 720 KB floppy image, imgmount'ed, that fills up during the walk: one line and status 2, the
// snapshots that fitted whole, and the floppy consistent with its root as it was (DOSBox's own
// FAT driver writes a file's bytes past a full disk into the root folder).
TEST(DosFilesTest, AFullFloppyImageStopsTheRunAndStaysWhole) {
  std::vector<long> freeKilobytes;
  for (long free = 0; free <= 60; free += 4) freeKilobytes.push_back(free);
  const fs::path folder = testing::TemporaryFolder("dosbox-full");
  std::vector<DosRun> runs;
  for (size_t i = 0; i < freeKilobytes.size(); ++i) {
    const char drive = static_cast<char>('D' + i);
    DosRun run;
    run.Environment = {
        {     "BEELDORAMA_KEYS", "a 1 a 2 a 4 a 9 a Esc"},
        {"BEELDORAMA_SNAPSHOTS", std::string(1, drive) + ":\\SNAP"}
    };
    run.Before = {"imgmount " + std::string(1, drive) + " F" + std::to_string(i) + ".IMG -t floppy"};
    runs.push_back(run);
  }
  testing::DosSessionOptions options;
  options.PrepareDrive = [&](const fs::path& drive) {
    for (size_t i = 0; i < freeKilobytes.size(); ++i) {
      const fs::path image = drive / ("F" + std::to_string(i) + ".IMG");
      testing::Shell("mformat -C -f 720 -i '" + image.string() + "' :: && mmd -i '" + image.string() + "' ::SNAP");
      // Root entries that a write past the disk's end would land on.
      for (int n = 0; n < 60; ++n) testing::Shell("echo note > '" + (drive / "NOTE").string() + "' && mcopy -i '" +
                                                   image.string() + "' '" + (drive / "NOTE").string() + "' ::N" + std::to_string(n));
      const std::string listing = testing::Shell("mdir -i '" + image.string() + "' ::");
      const size_t end = listing.find(" bytes free");
      std::string digits;
      for (size_t at = listing.rfind('\n', end) + 1; at < end; ++at)
        if (std::isdigit(static_cast<unsigned char>(listing[at]))) digits += listing[at];
      const fs::path filler = drive / "FILLER";
      std::ofstream(filler).close();
      fs::resize_file(filler, static_cast<uintmax_t>(std::stol(digits) - freeKilobytes[i] * 1024));
      testing::Shell("mcopy -i '" + image.string() + "' '" + filler.string() + "' ::FILLER");
    }
    fs::remove(drive / "FILLER");
    fs::remove(drive / "NOTE");
  };
  const auto session = RunDosSession(folder, runs, options);
  for (size_t i = 0; i < freeKilobytes.size(); ++i) {
    SCOPED_TRACE(std::to_string(freeKilobytes[i]) + " KB free");
    const fs::path image = session.Drive / ("F" + std::to_string(i) + ".IMG");
    EXPECT_EQ(session.Runs[i].Status, 2) << session.Runs[i].Output;
    // The run's own folder, or a file in it, finds no room.
    EXPECT_NE(session.Runs[i].Output.find("de schijf is vol"), std::string::npos) << session.Runs[i].Output;
    int status = -1;
    const std::string fsck = testing::Shell("fsck.fat -n '" + image.string() + "'", &status);
    EXPECT_EQ(status, 0) << fsck;
    const std::string root = testing::Shell("mdir -b -i '" + image.string() + "' ::", &status);
    EXPECT_EQ(status, 0) << root;
    for (int n = 0; n < 60; ++n) EXPECT_NE(root.find("::/N" + std::to_string(n) + "\n"), std::string::npos) << n << "\n" << root;
    const fs::path out = folder / ("read-" + std::to_string(i));
    fs::create_directories(out);
    testing::Shell("mcopy -s -n -i '" + image.string() + "' '::SNAP/*' '" + out.string() + "'", &status);
    for (const auto& entry : fs::directory_iterator(out)) {
      const std::string name = entry.path().filename().string();
      EXPECT_EQ(name.find(".TMP"), std::string::npos) << name;
      if (entry.path().extension() == ".TXT") {
        EXPECT_EQ(fs::file_size(entry.path()), 2050u) << name;
      }
    }
  }
}

// A drive that takes no new files (DOSBox says "file not found" there): the reason in words, not
// DOS's number; a CD-ROM's as write-protected, any other's as the folder's refusal (sysfs takes no
// file from anyone, root included).
TEST(DosFilesTest, ADriveThatTakesNoFilesIsSaidInWords) {
  const fs::path folder = testing::TemporaryFolder("dosbox-read-only");
  const fs::path disc = folder / "disc";
  fs::create_directories(disc / "SNAP");
  DosRun cd = Into("D:\\SNAP");
  cd.Before = {"mount d \"" + disc.string() + "\" -t cdrom"};
  DosRun system = Into("E:\\");
  system.Before = {"mount e /sys/fs"};
  const auto session = RunDosSession(folder, {cd, system});
  EXPECT_EQ(session.Runs[0].Status, 2);
  EXPECT_EQ(session.Runs[0].Output,
            "beeldorama: BEELDORAMA_SNAPSHOTS=D:\\SNAP: in de map kan niet worden geschreven (de schijf is beveiligd tegen "
            "schrijven)\r\n");
  EXPECT_TRUE(fs::is_empty(disc / "SNAP"));
  EXPECT_EQ(session.Runs[1].Status, 2);
  EXPECT_EQ(session.Runs[1].Output,
            "beeldorama: BEELDORAMA_SNAPSHOTS=E:\\: in de map kan niet worden geschreven (de map neemt geen nieuwe bestanden "
            "aan)\r\n");
}

}  // namespace
}  // namespace beeldorama
