// BEELD /? under DOS, and BEELD.COM as the release's zip hands it out, both in DOSBox.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/harness/DosBoxRun.h"
#include "tests/harness/SnapshotComparison.h"
#include "tests/harness/TestMachine.h"

namespace beeldorama {
namespace {

namespace fs = std::filesystem;
using testing::DosRun;
using testing::RunDosSession;
using testing::Scripted;

// The version is joined to its neighbours at compile time, so the macro has to be a string
// literal. A zip built for another version has another name and fails the exists check below.
const fs::path kZip = fs::path(BEELDORAMA_RELEASE_DIR) / ("beeldorama-" BEELDORAMA_PROJECT_VERSION "-dos.zip");

TEST(DosUsageTest, SlashQuestionMarkPrintsAShortDutchUsageWithStatusZeroAndOtherArgumentsRunAsBefore) {
  // Straight from the shell: DOSBox's CALL would take the /? for itself. Its status is told by
  // the file the shell writes.
  DosRun other = Scripted("a Esc");
  // IF ERRORLEVEL 1 holds for a status of 1 or more, so the negated form echoes only at status 0
  // and a STATUS file's presence is the proof. The second call leaves out the extension and pads
  // the argument with blanks.
  other.Before = {"BEELD.COM /? > USAGE1.TXT", "if not errorlevel 1 echo 0 > STATUS1.TXT", "BEELD   /?  > USAGE2.TXT",
                  "if not errorlevel 1 echo 0 > STATUS2.TXT"};
  other.Command = "BEELD.COM /x";
  const auto session = RunDosSession(testing::TemporaryFolder("dosbox"), {other});
  for (const char* number : {"1", "2"}) {
    EXPECT_TRUE(fs::exists(session.Drive / (std::string("STATUS") + number + ".TXT"))) << number;
    const std::string output = testing::ReadFile(session.Drive / (std::string("USAGE") + number + ".TXT"));
    // rfind from position 0 can match only at the start, so the usage has to open with this text.
    EXPECT_EQ(output.rfind("BEELD " BEELDORAMA_PROJECT_VERSION ": test welke schermmodi", 0), 0u) << output;
    for (const char* named :
         {"HERC=", "VGA=", "CGASNOWCHK=", "BEELDORAMA_KEYS=", "BEELDORAMA_SNAPSHOTS=", "ERRORLEVEL"})
      EXPECT_NE(output.find(named), std::string::npos) << named;
    const std::vector<std::string> lines = testing::Lines(output);
    EXPECT_LE(lines.size(), 14u);
    for (const std::string& line : lines) EXPECT_LT(line.size(), 80u) << line;
  }
  // Not the usage: the program runs its script.
  ASSERT_EQ(session.Runs.size(), 1u);
  EXPECT_EQ(session.Runs[0].Status, 0) << session.Runs[0].Output;
  EXPECT_EQ(session.Runs[0].Output.find("Afsluitstatus"), std::string::npos);
}

TEST(DosUsageTest, TheReleasesZipHoldsARunnableBeeldComAndItsLeesmij) {
  ASSERT_TRUE(fs::exists(kZip)) << kZip;
  testing::DosSessionOptions options;
  options.PrepareDrive = [](const fs::path& drive) {
    // A BEELD.COM already on the drive goes first, so the one that runs has to come from the zip.
    // Nothing is thrown when there is none.
    fs::remove(drive / "BEELD.COM");
    const std::string command = "unzip -q -o '" + kZip.string() + "' -d '" + drive.string() + "'";
    ASSERT_EQ(std::system(command.c_str()), 0);
  };
  DosRun walk = Scripted("a 9 a Esc", "SNAP");
  walk.Before = {"md SNAP"};
  const auto session = RunDosSession(testing::TemporaryFolder("dosbox"), {walk}, options);
  ASSERT_EQ(session.Runs.size(), 1u);
  EXPECT_EQ(session.Runs[0].Status, 0) << session.Runs[0].Output;
  EXPECT_EQ(testing::ReadFile(session.Drive / "BEELD.COM"), testing::ReadFile(BEELDORAMA_DOS_PROGRAM));
  EXPECT_EQ(testing::ReadFile(session.Drive / "GEHEUGEN.COM"), testing::ReadFile(BEELDORAMA_MEMTEST_PROGRAM));
  // Snapshot 001 is the title, 002 follows the first a, and 003 is the screen key 9 opens.
  EXPECT_TRUE(fs::exists(session.Drive / "SNAP" / "003.PNG"));
  const std::string readme = testing::ReadFile(session.Drive / "LEESMIJ.TXT");
  EXPECT_EQ(readme.rfind("BEELDORAMA " BEELDORAMA_PROJECT_VERSION " - BEELD.COM voor DOS\r\n", 0), 0u) << readme;
  // With the first LF at offset n, the first CR LF must start at n - 1. A text without a line
  // break fails too, as npos - 1 is not npos.
  EXPECT_EQ(readme.find("\n") - 1, readme.find("\r\n"));
}

}  // namespace
}  // namespace beeldorama
