// The key script (BEELDORAMA_KEYS): the tokens and groups the host reads, and DOS's script in its
// fixed room with the line that refuses one.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dos/session/DosKeyScript.h"
#include "host/script/KeyScript.h"

namespace beeldorama {
namespace {

TEST(KeyScriptTest, TokensBecomeTheKeysAPcKeyboardGives) {
  struct Case {
    const char* Token;
    Keystroke Stroke;
  };
  const Case cases[] = {
      {        "a", {'a', 0x1E}},
      {        "A", {'A', 0x1E}},
      {        "7", {'7', 0x08}},
      {        "(", {'(', 0x0A}},
      {      "Esc",  {27, 0x01}},
      {    "Enter",  {13, 0x1C}},
      {    "Space", {' ', 0x39}},
      {      "Tab",   {9, 0x0F}},
      {"Backspace",   {8, 0x0E}},
      {       "F1",     {0, 59}},
      {      "F10",   {0, 0x44}},
      {      "F12",   {0, 0x86}},
      {       "Up",   {0, 0x48}},
      {     "PgDn",   {0, 0x51}},
      {      "Del",   {0, 0x53}},
      {    "Alt+x",   {0, 0x2D}},
      {    "Alt+Q",   {0, 0x10}},
      {   "Ctrl+c",   {3, 0x2E}},
      {   "Ctrl+A",   {1, 0x1E}},
      // Names in any case; a single character keeps its own.
      {      "esc",  {27, 0x01}},
      {    "ENTER",  {13, 0x1C}},
      {     "pgdn",   {0, 0x51}},
      {       "f1",     {0, 59}},
      {    "alt+X",   {0, 0x2D}},
      {   "CTRL+c",   {3, 0x2E}},
  };
  for (const Case& test : cases) {
    const auto stroke = host::KeyByToken(test.Token);
    ASSERT_TRUE(stroke) << test.Token;
    EXPECT_EQ(stroke->Character, test.Stroke.Character) << test.Token;
    EXPECT_EQ(stroke->ScanCode, test.Stroke.ScanCode) << test.Token;
  }
  for (const char* bad : {"Escape", "F13", "Alt+1", "Ctrl+", "ab", "é"}) EXPECT_FALSE(host::KeyByToken(bad)) << bad;
}

TEST(KeyScriptTest, GroupsInParenthesesAreTypedTogether) {
  host::KeyScriptError error;
  const auto script = host::ParseKeyScript("x (1 2 3)  ( F1 Esc ) ) y", error);
  ASSERT_TRUE(script);
  ASSERT_EQ(script->Groups.size(), 5u);
  EXPECT_EQ(script->Groups[1].size(), 3u);
  EXPECT_EQ(script->Groups[2].size(), 2u);
  EXPECT_EQ(script->Groups[3][0].Character, ')');  // outside a group it is the key itself

  EXPECT_FALSE(host::ParseKeyScript("x Bogus y", error));
  EXPECT_EQ(error.Token, "Bogus");
  EXPECT_FALSE(host::ParseKeyScript("(1 2", error));
  EXPECT_EQ(error.Token, "(");
}

// A script of any number of keys, as text.
std::string Keys(int count) {
  std::string script;
  for (int i = 0; i < count; ++i) script += i == 0 ? "a" : " a";
  return script;
}

std::string Problem(const std::string& script) {
  static dos::KeyScript keys;
  run::KeyScriptError error;
  if (keys.Parse(script.data(), static_cast<uint16_t>(script.size()), error)) return "";
  run::TextBuffer<768> line;
  dos::AddKeyScriptProblem(line, error);
  return line.Text();
}

// The line for a token no key has, as DOS shows it.
std::string Unknown(const std::string& shown) {
  std::string line = "beeldorama: BEELDORAMA_KEYS: onbekende toets \"";
  line += shown;
  line += "\"; kies uit: ";
  line += run::kKeyScriptChoices;
  return line;
}

TEST(DosKeyScriptTest, TheLineNamesOnlyTheTokenAtFaultEscapedAndCutOrSaysTooManyKeys) {
  const std::string tooMany = "beeldorama: BEELDORAMA_KEYS: het script heeft te veel toetsen (hooguit 256)";
  EXPECT_EQ(Problem(Keys(256)), "");
  EXPECT_EQ(Problem(Keys(257)), tooMany);
  std::string group = "(";
  group += Keys(300);
  group += ")";
  EXPECT_EQ(Problem(group), tooMany);
  std::string late = Keys(200);
  late += " F13 ";
  late += Keys(10);
  EXPECT_EQ(Problem(late), Unknown("F13"));
  EXPECT_EQ(Problem("a (1 2"), Unknown("("));
  // Escape sequences and DEL do nothing on the console; a backslash is DOS's own.
  EXPECT_EQ(Problem("a \x1b[2J\x1b[31mC:\\\x7f Esc"), Unknown("\\x1B[2J\\x1B[31mC:\\\\x7F"));
  EXPECT_EQ(Problem(std::string(200, 'x')), Unknown(std::string(128, 'x') + "..."));
  // A token escaped in full at its longest still fits the line.
  std::string escaped;
  for (int i = 0; i < 128; ++i) escaped += "\\x01";
  EXPECT_EQ(Problem(std::string(130, '\x01')), Unknown(escaped + "..."));
}

TEST(DosKeyScriptTest, ANulInATokenEndsNoNameEarly) {
  // A name followed by NULs once read past the end of the name.
  static constexpr char kToken[] = {'I', 'n', 's', '\0', '\0'};
  Keystroke stroke;
  EXPECT_FALSE(run::KeyByToken(kToken, sizeof kToken, stroke));
  EXPECT_TRUE(run::KeyByToken(kToken, 3, stroke));
  EXPECT_EQ(stroke.ScanCode, 0x52);
}

TEST(DosKeyScriptTest, GroupsKeepTheirKeysInTheFixedRoom) {
  static dos::KeyScript keys;
  run::KeyScriptError error;
  const std::string script = "x (1 2 3) () ) y";
  ASSERT_TRUE(keys.Parse(script.data(), static_cast<uint16_t>(script.size()), error));
  ASSERT_EQ(keys.Groups(), 5);
  const std::vector<uint16_t> sizes = {1, 3, 0, 1, 1};
  for (uint16_t g = 0; g < keys.Groups(); ++g) {
    uint16_t count = 0;
    const Keystroke* first = keys.Group(g, count);
    EXPECT_EQ(count, sizes[g]) << "group " << g;
    if (g == 1) {
      EXPECT_EQ(first[2].Character, '3');
    }
  }
}

}  // namespace
}  // namespace beeldorama
