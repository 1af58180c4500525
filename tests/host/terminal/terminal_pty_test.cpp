// The terminal front-end against a terminal this test plays itself, on a pseudo-terminal: the
// answer to the device attributes choosing sixels, and the terminal going away. And the choice of
// front-end where there is no terminal.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <algorithm>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "tests/harness/PtyRun.h"

namespace beeldorama {
namespace {

using testing::PtyRun;

using namespace std::chrono_literals;

// The terminal is not the program's controlling terminal, so that closing it is the end of
// input and not a hang-up.
constexpr bool kNotControlling = false;

// The sixels fill the cells they are placed in, centred: with no pixel size from the kernel (the
// pseudo-terminal has none) by the cell size the terminal gives, 9 x 18 here.
TEST(TerminalPty, AFourInTheDeviceAttributesGivesSixels) {
  PtyRun run({}, kNotControlling);
  ASSERT_TRUE(run.WaitFor("\x1b[16t\x1b[c"));
  run.Type("\x1b[6;18;9t\x1b[?62;4;22c");
  ASSERT_TRUE(run.WaitFor("willekeurige toets"));
  run.Type("x");
  ASSERT_TRUE(run.WaitFor("Omschrijving"));
  run.Type("1");
  // A sixel picture: DCS, parameters, q, at 77 of the 100 columns and 29 of the 30 rows, from
  // column 12, in 9 x 18 dots a cell.
  ASSERT_TRUE(run.WaitFor("\x1b[1;12H\x1bP"));
  ASSERT_TRUE(run.WaitFor("q\"1;1;693;522"));
  run.Type(" ");
  ASSERT_TRUE(run.WaitFor("Omschrijving"));
  run.Type("\x1b");
  EXPECT_EQ(run.ExitStatus(), 0);
}

// A stock terminal's font has no sextants: quadrants unless the terminal is known to draw
// sextants itself or they are asked for. The whole terminal is painted black, not only the picture.
TEST(TerminalPty, TheGraphicsTestUsesSymbolsTheTerminalShows) {
  struct Case {
    std::vector<std::string> Settings;
    bool Sextants;
  };
  const Case cases[] = {
      {                                                     {}, false},
      {                        {"BEELDORAMA_SYMBOLS=sextants"},  true},
      {{"TERM=xterm-ghostty", "BEELDORAMA_SYMBOLS=Kwadranten"}, false},
      {                                 {"TERM=xterm-ghostty"},  true},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.Settings.empty() ? "xterm" : test.Settings.back());
    PtyRun run(test.Settings, kNotControlling);
    ASSERT_TRUE(run.WaitFor("willekeurige toets"));
    run.Type("x");
    ASSERT_TRUE(run.WaitFor("Omschrijving"));
    const size_t before = run.Output().size();
    run.Type("9");
    ASSERT_TRUE(run.WaitForPicture());
    // The rest of the picture's rows.
    run.WritesWithin("\x1b[24;", 500ms);
    const std::string picture = run.Output().substr(before);
    EXPECT_EQ(picture.find("\xf0\x9f\xac") != std::string::npos, test.Sextants);
    EXPECT_EQ(picture.find("\xe2\x96\x9b") != std::string::npos || picture.find("\xe2\x96\x9c") != std::string::npos ||
                  picture.find("\xe2\x96\x99") != std::string::npos ||
                  picture.find("\xe2\x96\x9f") != std::string::npos,
              !test.Sextants);
    // Black erased, then black spaces over every row from the first.
    EXPECT_NE(picture.find("m\x1b[2J\x1b[1H    "), std::string::npos);
    run.Type("\x1b");
    ASSERT_TRUE(run.WaitFor("Omschrijving"));
    run.Type("\x1b");
    EXPECT_EQ(run.ExitStatus(), 0);
  }
}

// A terminal that answers the keyboard query gets the progressive keyboard, Esc as CSI 27 u, and
// its own mode back on every way out; one that does not gets neither.
TEST(TerminalPty, TheProgressiveKeyboardWhereTheTerminalAnswersForIt) {
  constexpr std::string_view kPush = "\x1b[>1u";
  const std::string popThenGiveBack =
      std::string("\x1b[<u\x1b[0m\x1b[?7h\x1b[?25h") + std::string(testing::kMainScreenAgain);
  struct Case {
    const char* Ending;
    const char* Answers;
    bool Progressive;
    std::function<void(PtyRun&)> End;
    int Status;
  };
  const Case cases[] = {
      {                      "Esc as CSI u", "\x1b[?0u\x1b[?62;22c",  true,   [](PtyRun& run) { run.Type("\x1b[27u"); },   0},
      {                   "Ctrl+C as CSI u", "\x1b[?0u\x1b[?62;22c",  true, [](PtyRun& run) { run.Type("\x1b[99;5u"); }, 130},
      {                           "SIGTERM", "\x1b[?0u\x1b[?62;22c",  true,    [](PtyRun& run) { run.Signal(SIGTERM); }, 143},
      {"a lone Esc, no answer to the query",         "\x1b[?62;22c", false,       [](PtyRun& run) { run.Type("\x1b"); },   0},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.Ending);
    PtyRun run({}, kNotControlling);
    ASSERT_TRUE(run.WaitFor("\x1b[?u\x1b[16t\x1b[c"));
    run.Type(test.Answers);
    ASSERT_TRUE(run.WaitFor("willekeurige toets"));
    run.Type("x");
    ASSERT_TRUE(run.WaitFor("Omschrijving"));
    EXPECT_EQ(run.Wrote(kPush), test.Progressive);
    test.End(run);
    EXPECT_EQ(run.ExitStatus(), test.Status);
    EXPECT_EQ(run.Wrote(popThenGiveBack), test.Progressive);
    run.ExpectTerminalGivenBack();
  }
}

// A key typed while the program starts is in the keyboard buffer before the title is complete,
// so the title's flush discards it and the title waits for the next one.
TEST(TerminalPty, AKeyTypedWhileTheProgramStartsDoesNotEndTheTitle) {
  PtyRun run({}, kNotControlling);
  ASSERT_TRUE(run.WaitFor("\x1b[c"));
  run.Type("x");
  ASSERT_TRUE(run.WaitFor("willekeurige toets"));
  EXPECT_FALSE(run.WritesWithin("Omschrijving", 500ms));
  run.Type("y");
  ASSERT_TRUE(run.WaitFor("Omschrijving"));
  run.Type("\x1b");
  EXPECT_EQ(run.ExitStatus(), 0);
}

// A digit of a mode that does not work: the refusal beep, as the bell; the program goes on and
// ends once the tone has played.
TEST(TerminalPty, TheRefusalBeepRingsTheBell) {
  PtyRun run({}, kNotControlling);
  ASSERT_TRUE(run.WaitFor("willekeurige toets"));
  run.Type("x");
  ASSERT_TRUE(run.WaitFor("Omschrijving"));
  run.Type("3");
  ASSERT_TRUE(run.WaitFor("\a"));
  run.Type("\x1b");
  EXPECT_EQ(run.ExitStatus(), 0);
}

// The memory test in a terminal: its march drawn as it goes, its result as text, a key ends it.
// The fault lies beyond the text page, which would show it in the result's characters.
TEST(TerminalPty, TheMemoryTestShowsItsMarchThenItsResult) {
  PtyRun run({"BEELDORAMA_ADAPTER=cga", "BEELDORAMA_MEMTEST=on", "BEELDORAMA_VIDEO_FAULTS=stuck:0.6=1@2000-3FFF"},
             kNotControlling);
  ASSERT_TRUE(run.WaitForPicture());
  ASSERT_TRUE(run.WaitFor("Geheugen:"));
  ASSERT_TRUE(run.WaitFor("toets."));
  run.Type("x");
  EXPECT_EQ(run.ExitStatus(), 4);
  run.ExpectTerminalGivenBack();
}

TEST(TerminalPty, TheEndOfInputEndsTheProgram) {
  PtyRun run({}, kNotControlling);
  ASSERT_TRUE(run.WaitFor("willekeurige toets"));
  run.Close();
  EXPECT_EQ(run.ExitStatus(), 129);
}

// The executable with its standard streams not on a terminal.
int RunWithoutTerminal(const std::string& settings, std::string& output) {
  const std::string command = "env -i " + settings + " " + BEELDORAMA_EXECUTABLE + " </dev/null 2>&1";
  std::FILE* pipe = popen(("timeout 10 " + command).c_str(), "r");
  if (pipe == nullptr) return -1;
  char buffer[4096];
  for (size_t count; (count = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) output.append(buffer, count);
  const int status = pclose(pipe);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(TerminalPty, WithoutATerminalThereIsNoDefaultFrontEnd) {
  std::string output;
  EXPECT_EQ(RunWithoutTerminal("", output), 2);
  EXPECT_NE(output.find("geen terminal"), std::string::npos) << output;
  EXPECT_NE(output.find("BEELDORAMA_FRONTEND=headless"), std::string::npos) << output;

  output.clear();
  EXPECT_EQ(RunWithoutTerminal("BEELDORAMA_FRONTEND=terminal", output), 2);
  EXPECT_NE(output.find("BEELDORAMA_FRONTEND=terminal: standaardinvoer en -uitvoer zijn geen terminal"),
            std::string::npos)
      << output;
}

TEST(TerminalPty, ATerminalThatCannotPlaceItsCursorIsRefusedAsNoTerminalIs) {
  // A dumb terminal has no cursor addressing; the VT52's is not the ANSI one the program writes.
  for (const char* type : {"dumb", "vt52"}) {
    for (const bool asked : {true, false}) {
      SCOPED_TRACE(std::string(type) + (asked ? ", asked for" : ", the default"));
      PtyRun run({"TERM=" + std::string(type), asked ? "BEELDORAMA_FRONTEND=terminal" : "BEELDORAMA_FRONTEND"});
      ASSERT_TRUE(run.WaitFor(std::string("de terminal TERM=") + type + " kan de cursor niet plaatsen"));
      EXPECT_EQ(run.ExitStatus(), 2);
      EXPECT_TRUE(run.Wrote(asked ? "beeldorama: BEELDORAMA_FRONTEND=terminal: de terminal"
                                  : "beeldorama: geen terminal om het programma in te tonen (de terminal"));
      EXPECT_FALSE(run.Wrote("\x1b"));
      EXPECT_EQ(std::count(run.Output().begin(), run.Output().end(), '\n'), 1) << run.Output();
    }
  }
}

}  // namespace
}  // namespace beeldorama
