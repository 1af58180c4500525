// The string helpers: templates, comparison, numbers and repeated characters.
#include <gtest/gtest.h>

#include <string>

#include "tests/harness/TestMachine.h"

namespace beeldorama {
namespace {

// Checks the string helpers on exact bytes and on the failure codes they raise. Tests that need
// the services use the Strings fixture, which is itself the failure hook and gathers codes in
// Codes; comparison and number reading are free functions and need no rig. Str copies a result
// byte by byte by its length, so values above 127 can be compared with plain literals.
std::string Str(TextView text) {
  std::string out;
  for (int16_t i = 0; i < text.Length(); ++i) out += static_cast<char>(text[i]);
  return out;
}

struct Strings : ::testing::Test, FailureHook {
  void OnFailure(ErrorCode code) override { Codes.push_back(code); }
  testing::TestPlatform rig{"vga"};
  // The initialiser also installs the hook, so refusals are recorded before a test body starts. It
  // uses rig, which must stay declared above it.
  StringHelpers& strings = [this]() -> StringHelpers& {
    rig.Services->Failures.Install(this);
    return rig.Services->Strings;
  }();
  std::vector<ErrorCode> Codes;
};

TEST_F(Strings, FormatNumberFillsTheFieldRightAligned) {
  struct Case {
    const char* Format;
    int32_t Number;
    const char* Expected;
  };
  // A number too wide for its field is written in full behind a percent sign, as 12 in "#". A
  // minus sign takes a place in the field, and only the first run of # is replaced.
  const Case cases[] = {
      {                              "#",  7,                               "7"},
      {  "Tekst mode voorgrondkleur ## ",  3,   "Tekst mode voorgrondkleur  3 "},
      {"Tekst mode achtergrondkleur ## ", 15, "Tekst mode achtergrondkleur 15 "},
      {                              "#", 12,                             "%12"},
      {                          "[###]", -5,                           "[ -5]"},
      {                           "a#b#",  4,                            "a4b#"},
      {                             "##",  0,                              " 0"},
  };
  for (const Case& test : cases) {
    const Text result =
        strings.FormatNumber(TextView(reinterpret_cast<const uint8_t*>(test.Format),
                                      static_cast<int16_t>(std::char_traits<char>::length(test.Format))),
                             test.Number);
    EXPECT_EQ(Str(result), test.Expected) << test.Format << " with " << test.Number;
  }
  EXPECT_TRUE(Codes.empty());
  EXPECT_TRUE(strings.FormatNumber("no field", 1).Empty());
  EXPECT_EQ(Codes, (std::vector<ErrorCode>{kRefused}));
}

TEST(StringHelpersTest, CompareTextIsBytewiseUnsignedWithPrefixesLess) {
  const uint8_t high[] = {0xC8};
  const uint8_t nulF1[] = {0, 59};
  EXPECT_EQ(CompareText("0", "0"), 0);
  EXPECT_LT(CompareText("", "0"), 0);
  EXPECT_LT(CompareText("0", "00"), 0);
  EXPECT_GT(CompareText(TextView(high, 1), "z"), 0);  // unsigned: 200 is above 'z'
  // The first differing byte decides, 0 against 48, even though the left text is longer.
  EXPECT_LT(CompareText(TextView(nulF1, 2), "0"), 0);
  EXPECT_GT(CompareText(":", "9"), 0);
}

TEST(StringHelpersTest, NumericValueReadsTheLeadingNumber) {
  EXPECT_EQ(NumericValue("7"), 7);
  // Leading spaces are skipped and reading stops at the x; a text without a leading number gives
  // 0.
  EXPECT_EQ(NumericValue("  -12x"), -12);
  EXPECT_EQ(NumericValue("+3"), 3);
  EXPECT_EQ(NumericValue(""), 0);
  EXPECT_EQ(NumericValue("x1"), 0);
}

TEST_F(Strings, RepeatAndCharacterFromCodeKeepToTheirRanges) {
  EXPECT_EQ(Str(strings.RepeatCharacter(3, 196)), "\xC4\xC4\xC4");
  EXPECT_TRUE(strings.RepeatCharacter(0, 'x').Empty());
  EXPECT_EQ(strings.RepeatCharacter(255, 'x').Length(), 255);
  EXPECT_EQ(Str(strings.CharacterFromCode(255)), "\xFF");
  // Code 0 gives a text of one zero byte, not an empty text.
  EXPECT_EQ(strings.CharacterFromCode(0).Length(), 1);
  EXPECT_TRUE(Codes.empty());
  strings.RepeatCharacter(-1, 'x');
  strings.RepeatCharacter(256, 'x');
  strings.CharacterFromCode(256);
  strings.CharacterFromCode(-1);
  EXPECT_EQ(Codes, (std::vector<ErrorCode>{5, 5, 5, 5}));
}

}  // namespace
}  // namespace beeldorama
