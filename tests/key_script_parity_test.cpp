// BEELD.COM reads BEELDORAMA_KEYS with a parser of its own, freestanding as DOS needs: it must
// take every script exactly as the host's does, keys, groups and refusals alike.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dos/KeyScript.h"
#include "host/script/KeyScript.h"
#include "host/script/PcKeys.h"

namespace beeldorama {
namespace {

void ExpectSameParse(const std::string& text) {
  SCOPED_TRACE("script \"" + text + "\"");
  host::KeyScriptError hostError;
  const auto hostScript = host::ParseKeyScript(text, hostError);
  static dos::KeyScript dosScript;
  char bad[32];
  const bool dosParsed = dosScript.Parse(text.c_str(), bad, sizeof bad);
  ASSERT_EQ(dosParsed, hostScript.has_value());
  if (!dosParsed) {
    EXPECT_EQ(bad, hostError.Token);
    return;
  }
  ASSERT_EQ(dosScript.Groups(), hostScript->Groups.size());
  for (uint16_t g = 0; g < dosScript.Groups(); ++g) {
    uint16_t count = 0;
    const Keystroke* keys = dosScript.Group(g, count);
    ASSERT_EQ(count, hostScript->Groups[g].size()) << "group " << g;
    for (uint16_t k = 0; k < count; ++k) {
      EXPECT_EQ(keys[k].Character, hostScript->Groups[g][k].Character) << "group " << g << " key " << k;
      EXPECT_EQ(keys[k].ScanCode, hostScript->Groups[g][k].ScanCode) << "group " << g << " key " << k;
    }
  }
}

TEST(KeyScriptParityTest, EveryKeyTokenAlikeOnBothMachines) {
  std::vector<std::string> tokens;
  for (const NamedKeystroke& key : host::NamedKeys()) tokens.emplace_back(key.Name);
  for (int c = 33; c < 127; ++c) tokens.emplace_back(1, static_cast<char>(c));
  for (char c = 'a'; c <= 'z'; ++c) {
    tokens.push_back(std::string("Alt+") + c);
    tokens.push_back(std::string("Ctrl+") + static_cast<char>(c - 'a' + 'A'));
  }
  for (const std::string& token : tokens) ExpectSameParse(token);
  // Near misses: wrong case, a digit after Alt+, names run together, a character beyond ASCII.
  for (const char* token : {"esc", "ESC", "F0", "F13", "Alt+1", "Ctrl+", "Alt+ab", "EscEsc", "\xE9", "Shift+a"})
    ExpectSameParse(token);
}

TEST(KeyScriptParityTest, GroupsAndTheirEdgesAlikeOnBothMachines) {
  for (const char* script : {"(1 2 3)", "( 1 2 )", "(1) (2)", "()", "( )", ")", "(", "((", "(()", "a ) b", "(a b",
                             "x (Esc F1) y", "(Alt+x) Ctrl+c ( ( )", "\t a\n b ", "(F1)(F2)", ""})
    ExpectSameParse(script);
}

}  // namespace
}  // namespace beeldorama
