// BEELD.CFG's reader: NAME=value lines as DOS's environment would hold them, fed in pieces of
// any size; what it finds and what it refuses is also seen on the booted floppy (boot_qemu_test).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dos/boot/BootSettings.h"

namespace beeldorama {
namespace {

using boot::BootSettings;

std::string Found(const BootSettings& settings, const char* name, uint16_t capacity = 700) {
  char value[700];
  return settings.Find(name, value, capacity) ? value : "(not set)";
}

TEST(BootSettings, ReadsTheLinesInAnyPiecesAsDosWouldHoldThem) {
  const std::string file =
      "; comment, HERC=N\r\n"
      "  ; indented comment\r\n"
      "\r\n"
      " HERC = y \r\n"
      "BEELDORAMA_KEYS=a 3  a Esc\t\r\n"
      "BEELDORAMA_SNAPSHOTS=A:\\SNAP\n"
      "VGA=n\x1A";
  for (uint16_t piece : {1, 7, 512}) {
    SCOPED_TRACE(piece);
    BootSettings settings;
    for (size_t at = 0; at < file.size(); at += piece)
      ASSERT_TRUE(settings.Take(file.data() + at, static_cast<uint16_t>(std::min<size_t>(piece, file.size() - at))))
          << settings.Problem();
    ASSERT_TRUE(settings.Finish()) << settings.Problem();
    EXPECT_EQ(Found(settings, "HERC"), "y");
    EXPECT_EQ(Found(settings, "BEELDORAMA_KEYS"), "a 3  a Esc");
    EXPECT_EQ(Found(settings, "BEELDORAMA_SNAPSHOTS"), "A:\\SNAP");
    EXPECT_EQ(Found(settings, "VGA"), "n");
    EXPECT_EQ(Found(settings, "CGASNOWCHK"), "(not set)");
    EXPECT_EQ(Found(settings, "HERC", 1), "");
  }
}

// A value beyond what the program reads under DOS is cut there, so that the program's own check
// finds it too long, as it would in DOS's environment.
TEST(BootSettings, ALongValueIsCutWhereTheProgramStopsReading) {
  const std::string keys = "BEELDORAMA_KEYS=" + std::string(900, 'a') + "\r\nHERC=Y\r\n";
  BootSettings settings;
  ASSERT_TRUE(settings.Take(keys.data(), static_cast<uint16_t>(keys.size())));
  ASSERT_TRUE(settings.Finish());
  EXPECT_EQ(Found(settings, "BEELDORAMA_KEYS"), std::string(601, 'a'));
  EXPECT_EQ(Found(settings, "HERC"), "Y");
}

TEST(BootSettings, ALastLineWithoutItsEndCounts) {
  BootSettings settings;
  const std::string file = "VGA";
  ASSERT_TRUE(settings.Take(file.data(), 3));
  EXPECT_FALSE(settings.Finish());
  EXPECT_STREQ(settings.Problem(), "beeldorama: BEELD.CFG regel 1: geen NAAM=waarde: \"VGA\"");
}

// A line the file cannot mean as it reads: one line naming it, the whole line shown, never a
// control character that the BIOS's teletype would act on.
TEST(BootSettings, AControlCharacterOrTextAfterTheEndMarkMakesALineUnusable) {
  const std::string prefix = "beeldorama: BEELD.CFG regel ";
  const std::string choice =
      "\" (kies uit HERC, VGA, CGASNOWCHK, BEELDORAMA_KEYS, BEELDORAMA_SNAPSHOTS, BEELDORAMA_MEMTEST)";
  struct Case {
    std::string File;
    std::string Problem;
  };
  const std::vector<Case> cases = {
      {std::string("BEELDORAMA_SNAPSHOTS=SN\0AP\r\n", 29), prefix + "1: stuurteken \\x00 in de regel"},
      {std::string("VGA=N\r\nHERC\0XYZ=Y\r\n", 19), prefix + "2: stuurteken \\x00 in de regel"},
      {"BEELDORAMA_SNAPSHOTS=SNAP\b\b\b\bGOOD\r\n", prefix + "1: stuurteken \\x08 in de regel"},
      {"; a comment\x7F\r\n", prefix + "1: stuurteken \\x7F in de regel"},
      {"VGA=N\r\n\x1A\r\nHERC=Y\r\n", prefix + "3: tekst na het eindteken \\x1A"},
      {"VGA=N\x1AHERC=Y", prefix + "1: tekst na het eindteken \\x1A"},
      {"BEELDORAMA_SNAPSHOTS   garbage=SNAP\r\n",
       prefix + "1: onbekende naam \"BEELDORAMA_SNAPSHOTS   ..." + choice},
      {std::string(200, 'X') + "=1\r\n", prefix + "1: onbekende naam \"" + std::string(23, 'X') + "..." + choice},
      {std::string(200, 'X') + "\r\n", prefix + "1: geen NAAM=waarde: \"" + std::string(23, 'X') + "...\""},
      // The longest refusal there is: a name of tabs, each shown escaped, cut, and every choice.
      {"VGA" + std::string(40, '\t') + "x=1\r\n",
       prefix + "1: onbekende naam \"VGA" + [] {
         std::string tabs;
         for (int i = 0; i < 20; ++i) tabs += "\\t";
         return tabs;
       }() + "..." + choice},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.Problem);
    BootSettings settings;
    const bool taken = settings.Take(test.File.data(), static_cast<uint16_t>(test.File.size()));
    EXPECT_FALSE(taken && settings.Finish());
    EXPECT_EQ(settings.Problem(), test.Problem);
  }
  // Blanks after the end mark, and a name's blanks before its =, however many, are nothing.
  BootSettings settings;
  const std::string file = "; caf\xE9\r\nHERC" + std::string(40, ' ') + "= Y\r\n\x1A \r\n";
  ASSERT_TRUE(settings.Take(file.data(), static_cast<uint16_t>(file.size()))) << settings.Problem();
  ASSERT_TRUE(settings.Finish()) << settings.Problem();
  EXPECT_EQ(Found(settings, "HERC"), "Y");
}

}  // namespace
}  // namespace beeldorama
