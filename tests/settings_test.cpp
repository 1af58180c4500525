// Unusable settings and missing parts stop the program before it draws: one line, status 2.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <sys/wait.h>

#include "tests/TestMachine.h"

namespace beeldorama {
namespace {

struct BinaryRun {
  int Status;
  std::string Errors;
};

// Runs the real program with only the given environment.
BinaryRun RunBinary(const std::string& environment) {
  const auto folder = testing::TemporaryFolder("binary");
  const std::string errors = (folder / "stderr").string();
  const std::string command = "env -i " + environment + " " BEELDORAMA_EXECUTABLE " </dev/null >/dev/null 2>" + errors;
  const int status = std::system(command.c_str());
  std::ifstream stream(errors);
  std::ostringstream text;
  text << stream.rdbuf();
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, text.str()};
}

int Lines(const std::string& text) { return static_cast<int>(std::count(text.begin(), text.end(), '\n')); }

TEST(SettingsTest, BadValuesNameTheSettingTheValueAndTheChoices) {
  struct Case {
    std::string Environment;
    std::string Expected;
  };
  const Case cases[] = {
      {"BEELDORAMA_ADAPTER=ega128", "BEELDORAMA_ADAPTER=ega128: onbekende adapter; kies uit: mda, hercules, cga, ega, ega64, ega-mono, mcga, vga, vga-mono"},
      {"BEELDORAMA_FRONTEND=paper", "BEELDORAMA_FRONTEND=paper: onbekende weergave; kies uit:"},
      {"BEELDORAMA_FRONTEND=headless 'BEELDORAMA_KEYS=x Hyper Esc'", "BEELDORAMA_KEYS=x Hyper Esc: onbekende toets \"Hyper\""},
      {"BEELDORAMA_FRONTEND=headless BEELDORAMA_SNAPSHOTS=/proc/beeldorama", "BEELDORAMA_SNAPSHOTS=/proc/beeldorama: map is niet te beschrijven"},
      {"BEELDORAMA_FRONTEND=headless BEELDORAMA_SNAPSHOTS=", "BEELDORAMA_SNAPSHOTS=: geen map opgegeven"},
      {"BEELDORAMA_FRONTEND=headless BEELDORAMA_FONTS=", "BEELDORAMA_FONTS=: geen map opgegeven"},
      {"BEELDORAMA_FRONTEND=headless BEELDORAMA_FONTS=/nonexistent", "/nonexistent/Px_IBM_CGA.ttf ontbreekt; installeer het Debian-pakket fonts-pc"},
  };
  for (const Case& test : cases) {
    const BinaryRun run = RunBinary(test.Environment);
    EXPECT_EQ(run.Status, 2) << test.Environment;
    EXPECT_EQ(Lines(run.Errors), 1) << run.Errors;
    EXPECT_NE(run.Errors.find("beeldorama: "), std::string::npos) << run.Errors;
    EXPECT_NE(run.Errors.find(test.Expected), std::string::npos) << run.Errors;
  }
}

TEST(SettingsTest, NothingIsDrawnWhenASettingIsBad) {
  const auto snapshots = testing::TemporaryFolder("snapshots");
  const BinaryRun run =
      RunBinary("BEELDORAMA_FRONTEND=headless BEELDORAMA_ADAPTER=tandy BEELDORAMA_SNAPSHOTS=" + snapshots.string());
  EXPECT_EQ(run.Status, 2);
  EXPECT_TRUE(std::filesystem::is_empty(snapshots));
}

TEST(SettingsTest, ADamagedFontFileIsNamed) {
  const auto fonts = testing::TemporaryFolder("fonts");
  for (const char* name : {"Px_IBM_CGA.ttf", "Px_IBM_EGA8.ttf", "Px_IBM_VGA8.ttf", "Px_IBM_MDA.ttf"})
    std::ofstream(fonts / name) << "not a font";
  const BinaryRun run = RunBinary("BEELDORAMA_FRONTEND=headless BEELDORAMA_FONTS=" + fonts.string());
  EXPECT_EQ(run.Status, 2);
  EXPECT_NE(run.Errors.find((fonts / "Px_IBM_CGA.ttf").string() + " is beschadigd"), std::string::npos) << run.Errors;
}

TEST(SettingsTest, SwitchesWithAnotherFirstLetterAreIgnored) {
  const BinaryRun run = RunBinary("BEELDORAMA_FRONTEND=headless BEELDORAMA_KEYS=x HERC=maybe VGA=1 CGASNOWCHK=");
  EXPECT_EQ(run.Status, 3);  // the script ran out: the program ran
  EXPECT_EQ(run.Errors, "beeldorama: BEELDORAMA_KEYS is op, de run stopt\n");
}

}  // namespace
}  // namespace beeldorama
