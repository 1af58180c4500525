// The terminal front-end when the terminal or the process is treated roughly: a signal at every
// stage of a cycle, the terminal shrunk to nothing or closed while a screen waits, no audio
// device. The program runs on a pseudo-terminal that is its controlling terminal, as in a shell.
#include <gtest/gtest.h>

#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <string>
#include <thread>
#include <vector>

#include "tests/harness/PtyRun.h"

namespace beeldorama {
namespace {

using namespace std::chrono_literals;

using testing::PtyRun;

const std::vector<std::string> kQuiet = {"BEELDORAMA_SOUND=off"};

// Brings the run to a stage of the cycle and leaves it waiting there.
using Stage = void (*)(PtyRun&);

void ToTitle(PtyRun& run) { ASSERT_TRUE(run.WaitFor("willekeurige toets")); }
void ToList(PtyRun& run) {
  ToTitle(run);
  run.Type("x");
  ASSERT_TRUE(run.WaitFor("Omschrijving"));
}
void ToInstructions(PtyRun& run) {
  ToList(run);
  run.Type("\x1bOP");
  ASSERT_TRUE(run.WaitFor("INSTRUKTIES"));
}
void ToColourTest(PtyRun& run) {
  ToList(run);
  run.Type("0");
  ASSERT_TRUE(run.WaitFor("voorgrondkleur"));
}
void ToGraphicsTest(PtyRun& run) {
  ToList(run);
  run.Type("9");
  ASSERT_TRUE(run.WaitForPicture());
}
// On the VGA, 3 is refused with a beep of one tick: 28 of them queue some 1.5 s for the end to
// wait for. Fourteen at a time, as the keyboard buffer keeps fifteen keys.
void ToTheEndsWaitForBeeps(PtyRun& run) {
  ToList(run);
  run.Type(std::string(14, '3'));
  std::this_thread::sleep_for(50ms);
  run.Type(std::string(14, '3') + "\x1b");
  std::this_thread::sleep_for(200ms);
}

struct StageCase {
  const char* Name;
  Stage Reach;
};

class SignalAtStageTest : public ::testing::TestWithParam<StageCase> {};

TEST_P(SignalAtStageTest, EndsTheProgramWithTheTerminalBack) {
  for (const int signal : {SIGTERM, SIGINT}) {
    SCOPED_TRACE(strsignal(signal));
    PtyRun run(kQuiet);
    GetParam().Reach(run);
    // SIGINT as the terminal raises it for Ctrl+C.
    if (signal == SIGINT)
      run.Type("\x03");
    else
      run.Signal(signal);
    EXPECT_EQ(run.ExitStatus(), 128 + signal);
    run.ExpectTerminalGivenBack();
  }
}

INSTANTIATE_TEST_SUITE_P(
    Stages, SignalAtStageTest,
    ::testing::Values(StageCase{"Title", ToTitle}, StageCase{"List", ToList}, StageCase{"Instructions", ToInstructions},
                      StageCase{"ColourTest", ToColourTest}, StageCase{"GraphicsTest", ToGraphicsTest},
                      StageCase{"TheEndsWaitForBeeps", ToTheEndsWaitForBeeps}),
    [](const ::testing::TestParamInfo<StageCase>& stage) { return std::string(stage.param.Name); });

TEST(TerminalFaults, AScreenWaitsThroughATerminalShrunkToNothingAndComesBack) {
  const struct {
    const char* Name;
    Stage Reach;
  } stages[] = {
      {         "list",         ToList},
      {"graphics test", ToGraphicsTest}
  };
  for (const auto& stage : stages) {
    for (const auto& [columns, rows] : {
             std::pair{1, 1},
             std::pair{0, 0}
    }) {
      SCOPED_TRACE(std::string(stage.Name) + " at " + std::to_string(columns) + " x " + std::to_string(rows));
      PtyRun run(kQuiet);
      stage.Reach(run);
      run.Resize(columns, rows);
      std::this_thread::sleep_for(100ms);
      run.Resize(100, 30);
      if (stage.Reach == ToList) {
        ASSERT_TRUE(run.WaitFor("Omschrijving"));
      } else {
        ASSERT_TRUE(run.WaitForPicture());
        run.Type(" ");
        ASSERT_TRUE(run.WaitFor("Omschrijving"));
      }
      run.Type("\x1b");
      EXPECT_EQ(run.ExitStatus(), 0);
      run.ExpectTerminalGivenBack();
    }
  }
}

TEST(TerminalFaults, ATerminalClosedWhileAScreenWaitsEndsTheProgramAsAHangUp) {
  const struct {
    const char* Name;
    Stage Reach;
  } stages[] = {
      {         "list",         ToList},
      { "instructions", ToInstructions},
      {"graphics test", ToGraphicsTest}
  };
  for (const auto& stage : stages) {
    SCOPED_TRACE(stage.Name);
    PtyRun run(kQuiet);
    stage.Reach(run);
    run.Close();
    EXPECT_EQ(run.ExitStatus(), 129);
  }
}

TEST(TerminalFaults, WithoutAnAudioDeviceTheRefusalBeepRingsTheBell) {
  PtyRun run({"SDL_AUDIODRIVER=beeldorama-none"});
  ToList(run);
  run.Type("3");
  ASSERT_TRUE(run.WaitFor("\a"));
  run.Type("\x1b");
  EXPECT_EQ(run.ExitStatus(), 0);
  run.ExpectTerminalGivenBack();
}

}  // namespace
}  // namespace beeldorama
