// Reading keys: the BIOS buffer, the pending-key codes, and the headless key script.
#include <gtest/gtest.h>

#include "host/script/KeyScript.h"
#include "tests/TestMachine.h"

namespace beeldorama {
namespace {

std::vector<uint8_t> Bytes(const PendingKey& key) { return {key.Data(), key.Data() + key.Length()}; }

TEST(KeyboardTest, PendingKeyIsEmptyOneByteOrNulAndScanCode) {
  testing::TestPlatform rig("vga");
  KeyboardService& keyboard = rig.Services->Keyboard;
  EXPECT_TRUE(keyboard.ReadPendingKey().Empty());
  rig.Pc.TypeKey({'4', 0x05});
  rig.Pc.TypeKey({27, 0x01});
  rig.Pc.TypeKey({0, 59});
  rig.Pc.TypeKey({0xE0, 0x48});  // a grey cursor key of an enhanced keyboard
  EXPECT_EQ(Bytes(keyboard.ReadPendingKey()), (std::vector<uint8_t>{'4'}));
  EXPECT_EQ(Bytes(keyboard.ReadPendingKey()), (std::vector<uint8_t>{27}));
  EXPECT_EQ(Bytes(keyboard.ReadPendingKey()), (std::vector<uint8_t>{0, 59}));
  EXPECT_EQ(Bytes(keyboard.ReadPendingKey()), (std::vector<uint8_t>{0, 0x48}));
  EXPECT_TRUE(keyboard.ReadPendingKey().Empty());
}

TEST(KeyboardTest, BufferHoldsFifteenKeysAndDropsTheRest) {
  testing::TestPc rig("vga");
  for (int i = 0; i < 20; ++i) EXPECT_EQ(rig.Pc.TypeKey({static_cast<uint8_t>('a' + i), 0}), i < 15);
  for (int i = 0; i < 15; ++i) EXPECT_EQ(rig.Pc.ReadKeystroke().Character, 'a' + i);
  EXPECT_FALSE(rig.Pc.KeystrokeWaiting());
}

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

}  // namespace
}  // namespace beeldorama
