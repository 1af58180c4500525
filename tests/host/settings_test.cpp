// Unusable settings and missing parts stop the program before it draws: one line, status 2.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "host/screen/ShownValue.h"

#include "tests/harness/TestMachine.h"

namespace beeldorama {
namespace {

// Status is the exit status, or -1 when there is none to give; Errors is all that went to standard
// error.
struct BinaryRun {
  int Status;
  std::string Errors;
};

// Runs the real program with only the given environment.
BinaryRun RunBinary(const std::string& environment) {
  const auto folder = testing::TemporaryFolder("binary");
  const std::string errors = (folder / "stderr").string();
  // The shell splits the string into variables, so a value with spaces needs its own quotes, as in
  // 'BEELDORAMA_KEYS=x Hyper Esc'. env -i drops everything the test process has in its
  // environment, so settings of the person running the tests cannot leak in.
  const std::string command = "env -i " + environment + " " BEELDORAMA_EXECUTABLE " </dev/null >/dev/null 2>" + errors;
  const int status = std::system(command.c_str());
  std::ifstream stream(errors);
  std::ostringstream text;
  text << stream.rdbuf();
  // system() returns a wait status, from which the exit status still has to be taken.
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, text.str()};
}

// Counts newlines, so a last line without one does not count.
int Lines(const std::string& text) { return static_cast<int>(std::count(text.begin(), text.end(), '\n')); }

TEST(SettingsTest, BadValuesNameTheSettingTheValueAndTheChoices) {
  struct Case {
    std::string Environment;
    std::string Expected;
  };
  // The snapshot case uses /proc because no folder can be made there, not even by root, so it
  // fails for every user. Expected is only a part of the line, which leaves room for the program's
  // name in front.
  const Case cases[] = {
      {                                         "BEELDORAMA_ADAPTER=ega128",
       "BEELDORAMA_ADAPTER=ega128: onbekende beeldkaart; kies uit: mda, hercules, cga, ega, ega64, ega-mono, mcga, "
       "vga, "
       "vga-mono"                                                                                                                      },
      {                                         "BEELDORAMA_FRONTEND=paper", "BEELDORAMA_FRONTEND=paper: onbekende weergave; kies uit:"},
      {        "BEELDORAMA_FRONTEND=headless 'BEELDORAMA_KEYS=x Hyper Esc'",               "BEELDORAMA_KEYS: onbekende toets \"Hyper\""},
      {"BEELDORAMA_FRONTEND=headless BEELDORAMA_SNAPSHOTS=/proc/beeldorama",
       "BEELDORAMA_SNAPSHOTS=/proc/beeldorama: in de map kan niet worden geschreven"                                                             },
      {                "BEELDORAMA_FRONTEND=headless BEELDORAMA_SNAPSHOTS=",                "BEELDORAMA_SNAPSHOTS=: geen map opgegeven"},
      {                    "BEELDORAMA_FRONTEND=headless BEELDORAMA_FONTS=",                    "BEELDORAMA_FONTS=: geen map opgegeven"},
      {        "BEELDORAMA_FRONTEND=headless BEELDORAMA_FONTS=/nonexistent",
       "/nonexistent/Px_IBM_CGA.ttf ontbreekt; installeer het Debian-pakket fonts-pc"                                                  },
  };
  for (const Case& test : cases) {
    const BinaryRun run = RunBinary(test.Environment);
    EXPECT_EQ(run.Status, 2) << test.Environment;
    EXPECT_EQ(Lines(run.Errors), 1) << run.Errors;
    EXPECT_NE(run.Errors.find("beeldorama: "), std::string::npos) << run.Errors;
    EXPECT_NE(run.Errors.find(test.Expected), std::string::npos) << run.Errors;
  }
}

// Runs the real program with exactly these variables, as they are, byte for byte.
BinaryRun RunBinaryWith(const std::vector<std::string>& environment) {
  // No shell comes between here, unlike in RunBinary, so escape characters, quotes and newlines in
  // a value arrive unchanged.
  const std::string errors = (testing::TemporaryFolder("binary") / "stderr").string();
  std::vector<char*> envp;
  // posix_spawn wants pointers to char but does not write through them. They point into the
  // caller's strings, which outlive the call.
  for (const std::string& variable : environment) envp.push_back(const_cast<char*>(variable.c_str()));
  // The list has no length of its own; the null pointer marks its end.
  envp.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  // The child opens this file as its own standard error, so the test process keeps its descriptors
  // as they are.
  posix_spawn_file_actions_addopen(&actions, 2, errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  // An array rather than a pointer to the literal, as the argument list takes writable strings.
  char program[] = BEELDORAMA_EXECUTABLE;
  char* const arguments[] = {program, nullptr};
  pid_t child = 0;
  const int spawned = posix_spawn(&child, program, &actions, nullptr, arguments, envp.data());
  posix_spawn_file_actions_destroy(&actions);
  int status = 0;
  // A program that could not be started gives -1 and no text, which fails the check for status 2.
  if (spawned != 0 || waitpid(child, &status, 0) != child) return {-1, ""};
  std::ifstream stream(errors, std::ios::binary);
  std::ostringstream text;
  text << stream.rdbuf();
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, text.str()};
}

TEST(SettingsTest, AnErrorLineIsOneShortLineThatShowsTheValueHarmlessly) {
  // The value holds sequences that would set a terminal's title and colour, and a newline that
  // would break the message in two.
  const std::string escapes = "\x1b]0;title\x07\x1b[31mred\nline two";
  // Linux allows one variable 128 KB, 131072 bytes. With \"BEELDORAMA_MONITOR=\" in front and the
  // closing zero this comes to 131020, just short of it.
  const std::string huge(131000, 'a');
  struct Case {
    std::string Variable;
    std::string Expected;
  };
  const Case cases[] = {
      {        "BEELDORAMA_ADAPTER=" + escapes,
       "BEELDORAMA_ADAPTER=\\x1B]0;title\\x07\\x1B[31mred\\nline two: onbekende beeldkaart"},
      { "BEELDORAMA_SNAPSHOTS=/proc/" + escapes,
       "BEELDORAMA_SNAPSHOTS=/proc/\\x1B]0;title\\x07\\x1B[31mred\\nline two: in de map"       },
      { "BEELDORAMA_FONTS=/nowhere/" + escapes,
       "/nowhere/\\x1B]0;title\\x07\\x1B[31mred\\nline two/Px_IBM_CGA.ttf ontbreekt"                                           },
      { "BEELDORAMA_MONITOR=" + huge,
       "BEELDORAMA_MONITOR=" + std::string(host::kLongestShownValue,                                           'a') + "…: onbekende schermkleur"},
 // The token at fault, not the script around it.
      { "BEELDORAMA_KEYS=x" + std::string(20000,          ' ') + "Hyper" + std::string(20000,                                      ' ') + "x",
       "BEELDORAMA_KEYS: onbekende toets \"Hyper\""},
      { "BEELDORAMA_KEYS=x " + huge,
       "BEELDORAMA_KEYS: onbekende toets \"" + std::string(host::kLongestShownValue,                                                                    'a') + "…\""},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.Expected);
    const BinaryRun run = RunBinaryWith({"BEELDORAMA_FRONTEND=headless", test.Variable});
    EXPECT_EQ(run.Status, 2);
    EXPECT_NE(run.Errors.find(test.Expected), std::string::npos) << run.Errors;
    EXPECT_EQ(Lines(run.Errors), 1) << run.Errors;
    // Even the value of 131000 letters must give a short line, so it has to be cut before it is
    // shown.
    EXPECT_LT(run.Errors.size(), 600u);
    // The closing newline is left out, being the one control character allowed. Where char is
    // signed, the bytes of a UTF-8 character such as the ellipsis are negative, and the test for c
    // >= 0 lets them pass.
    EXPECT_TRUE(std::none_of(run.Errors.begin(), run.Errors.end() - 1, [](char c) { return c >= 0 && c < 0x20; }))
        << run.Errors;
  }
}

// Ordinary UTF-8 stays readable, while control characters, broken sequences and marks that change
// the direction of text become escapes. A backslash is doubled, so that a real one cannot be taken
// for the start of an escape. Some literals are split because a hexadecimal escape would otherwise
// take in the digits after it: \\x9b followed by 31. In the last case two of the three newlines
// are shown as whole escapes and the ellipsis stands for the third.
TEST(SettingsTest, ShownValuesEscapeWhatATerminalWouldActOn) {
  // clang-format off
  // the value                      as an error line shows it
  const std::pair<std::string, std::string> cases[] = {
      {"plain/path",                     "plain/path"},
      {"tab\there\\",                    "tab\\there\\\\"},
      {"Brüssel ✓",                      "Brüssel ✓"},
      {"\xc2\x9b" "31m",                 "\\x9B31m"},                 // CSI as a UTF-8 C1 control
      {"\x9b" "31m\x7f",                 "\\x9B31m\\x7F"},            // and as a bare byte, with DEL
      {"\xe2\x82",                       "\\xE2\\x82"},               // cut short
      {"\u202E" "exe.txt",               "\\u202Eexe.txt"},           // turned round
      {"a\u2066" "b\u2069\u200F",        "a\\u2066b\\u2069\\u200F"},  // isolated and marked
      {"one\u2028" "two",                "one\\u2028two"},            // a line break of its own
      {std::string(200, 'e'),            std::string(host::kLongestShownValue, 'e') + "…"},
      {std::string(126, 'e') + "\n\n\n", std::string(126, 'e') + "\\n\\n…"},
  };
  // clang-format on
  for (const auto& [value, shown] : cases) EXPECT_EQ(host::ShownValue(value), shown) << value;
}

TEST(SettingsTest, NothingIsDrawnWhenASettingIsBad) {
  // The folder exists and can be written in, so only the bad adapter can be what stops the run; an
  // empty folder then shows that it stopped before the first snapshot.
  const auto snapshots = testing::TemporaryFolder("snapshots");
  const BinaryRun run =
      RunBinary("BEELDORAMA_FRONTEND=headless BEELDORAMA_ADAPTER=tandy BEELDORAMA_SNAPSHOTS=" + snapshots.string());
  EXPECT_EQ(run.Status, 2);
  EXPECT_TRUE(std::filesystem::is_empty(snapshots));
}

TEST(SettingsTest, ADamagedFontFileIsNamed) {
  const auto fonts = testing::TemporaryFolder("fonts");
  // The files are there under the right names, so the run gets past the check for missing fonts
  // and fails on what they contain.
  for (const char* name : {"Px_IBM_CGA.ttf", "Px_IBM_EGA8.ttf", "Px_IBM_VGA8.ttf", "Px_IBM_MDA.ttf"})
    std::ofstream(fonts / name) << "not a font";
  const BinaryRun run = RunBinary("BEELDORAMA_FRONTEND=headless BEELDORAMA_FONTS=" + fonts.string());
  EXPECT_EQ(run.Status, 2);
  EXPECT_NE(run.Errors.find((fonts / "Px_IBM_CGA.ttf").string() + " is beschadigd"), std::string::npos) << run.Errors;
}

// The program passes them over as the first-letter rule says; the host says so once, before
// the run, naming the letters that count. Dutch values of the host's own settings are taken.
TEST(SettingsTest, SwitchesWithAnotherFirstLetterAreIgnoredWithAWarning) {
  // HERC and VGA have values that start with neither Y, T, N nor F. The monitor and sound have
  // Dutch values, which must bring no warning.
  const BinaryRun run = RunBinary(
      "BEELDORAMA_FRONTEND=headless BEELDORAMA_KEYS=x HERC=J VGA=1 CGASNOWCHK= BEELDORAMA_MONITOR=groen "
      "BEELDORAMA_SOUND=uit");
  EXPECT_EQ(run.Status, 3);  // the script ran out: the program ran
  const char* kRule = " wordt genegeerd; alleen de eerste letter telt: Y of T voor ja, N of F voor nee\n";
  // The whole output is compared, which also fixes the order of the warnings, puts them before the
  // line about the used-up script and rules out any other line.
  EXPECT_EQ(run.Errors, std::string("beeldorama: HERC=J") + kRule + "beeldorama: VGA=1" + kRule +
                            "beeldorama: CGASNOWCHK=" + kRule +
                            "beeldorama: BEELDORAMA_KEYS is op; het programma stopt\n");
  // The letters count in either case and the rest of the word does not matter: nee, Yes and t are
  // all taken, so only the script's line is left.
  const BinaryRun counted = RunBinary("BEELDORAMA_FRONTEND=headless BEELDORAMA_KEYS=x HERC=nee VGA=Yes CGASNOWCHK=t");
  EXPECT_EQ(counted.Errors, "beeldorama: BEELDORAMA_KEYS is op; het programma stopt\n");
}

}  // namespace
}  // namespace beeldorama
