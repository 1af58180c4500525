// BEELD.COM's flood fill on a real PC's adapter (through FILLSTK.COM, the same fill with a test's
// main) in DOSBox: with its stack too small it stops with error 201 having painted what it got
// to, and the next fill, with room, runs to its end. On each kind of display memory the fill
// reads and paints: planes with the colour compare, the CGA's two-bit and one-bit rows, the
// Hercules page.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/harness/DosBoxRun.h"
#include "tests/harness/TestMachine.h"

namespace beeldorama {
namespace {

namespace fs = std::filesystem;

TEST(DosFillTest, AFullStackStopsTheFillWithCode201AndTheNextFillRuns) {
  struct Case {
    const char* Machine;
    std::vector<const char*> Modes;  // the display service's numbers
  };
  const std::vector<Case> cases = {
      { "vgaonly",     {"12"}},
      {     "cga", {"1", "2"}},
      {"hercules",      {"3"}},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.Machine);
    std::vector<testing::DosRun> runs;
    for (const char* mode : test.Modes) {
      testing::DosRun run;
      run.Environment = {
          {"FILLMODE", mode}
      };
      run.Command = "FILLSTK.COM";
      runs.push_back(run);
    }
    testing::DosSessionOptions options;
    options.Machine = test.Machine;
    options.PrepareDrive = [](const fs::path& drive) {
      fs::copy_file(BEELDORAMA_FILL_STACK_PROGRAM, drive / "FILLSTK.COM");
    };
    const testing::DosSession session =
        testing::RunDosSession(testing::TemporaryFolder(std::string("fill-stack-") + test.Machine), runs, options);
    ASSERT_EQ(session.Runs.size(), runs.size());
    for (size_t i = 0; i < runs.size(); ++i) {
      EXPECT_EQ(session.Runs[i].Status, 0) << "mode " << test.Modes[i] << ": " << session.Runs[i].Output;
      EXPECT_EQ(session.Runs[i].Output, "") << "mode " << test.Modes[i];
    }
  }
}

}  // namespace
}  // namespace beeldorama
