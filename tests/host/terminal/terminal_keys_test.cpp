// The terminal's key decoder: byte sequences to the characters and scan codes of a PC keyboard,
// sequences split across reads, the lone Esc, and bytes that form no key.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "host/script/PcKeys.h"
#include "host/terminal/KeyDecoder.h"
#include "host/terminal/Terminfo.h"
#include "tests/harness/TestMachine.h"

namespace beeldorama {
namespace {

using host::KeyDecoder;
using std::chrono::milliseconds;

std::string Describe(const std::vector<Keystroke>& keys) {
  std::string text;
  for (const Keystroke& key : keys) {
    char pair[16];
    std::snprintf(pair, sizeof pair, "%s%02X:%02X", text.empty() ? "" : " ", key.Character, key.ScanCode);
    text += pair;
  }
  return text;
}

std::string Named(std::initializer_list<const char*> names) {
  std::vector<Keystroke> keys;
  for (const char* name : names) {
    std::string_view token = name;
    std::optional<Keystroke> key = host::KeyByName(token);
    if (!key && token.size() == 1) key = host::CharacterKey(token[0]);
    if (!key && token.substr(0, 4) == "Alt+") key = host::AltLetter(token[4]);
    if (!key && token.substr(0, 5) == "Ctrl+") key = host::CtrlLetter(token[5]);
    EXPECT_TRUE(key.has_value()) << name;
    if (key) keys.push_back(*key);
  }
  return Describe(keys);
}

// Everything the bytes give once the time-out for a held Esc has passed.
std::string DecodeSettled(KeyDecoder& decoder, std::string_view bytes) {
  std::vector<Keystroke> keys;
  decoder.Feed(bytes, milliseconds(0), keys);
  decoder.Expire(milliseconds(1000), keys);
  return Describe(keys);
}

TEST(TerminalKeys, SequencesOfTheCommonTerminalsGiveThePcKeys) {
  struct Case {
    const char* Bytes;
    std::string Expected;
  };
  const Case cases[] = {
      {                                                           "a1Z ~",Named({"a", "1", "Z", "Space", "~"})                                                                          },
      {                                                    "\r\t\x7f\x08",    Named({"Enter", "Tab", "Backspace", "Backspace"})},
      {                                                    "\x01\x1a\x0a",                Named({"Ctrl+a", "Ctrl+z", "Ctrl+j"})},
      {                                                      "\x1bx\x1bQ",                            Named({"Alt+x", "Alt+Q"})},
 // xterm and tmux, normal and application cursor keys.
      {                            "\x1b[A\x1b[B\x1b[C\x1b[D\x1bOA\x1bOD", Named({"Up", "Down", "Right", "Left", "Up", "Left"})},
      {                                        "\x1b[H\x1b[F\x1bOH\x1bOF",                Named({"Home", "End", "Home", "End"})},
      {                                    "\x1b[2~\x1b[3~\x1b[5~\x1b[6~",                Named({"Ins", "Del", "PgUp", "PgDn"})},
      {                                        "\x1bOP\x1bOQ\x1bOR\x1bOS",                      Named({"F1", "F2", "F3", "F4"})},
      {"\x1b[15~\x1b[17~\x1b[18~\x1b[19~\x1b[20~\x1b[21~\x1b[23~\x1b[24~",
       Named({"F5", "F6", "F7", "F8", "F9", "F10", "F11", "F12"})                                                              },
 // rxvt, the Linux console, screen.
      {                                  "\x1b[11~\x1b[14~\x1b[7~\x1b[8~",                   Named({"F1", "F4", "Home", "End"})},
      {                                    "\x1b[[A\x1b[[E\x1b[1~\x1b[4~",                   Named({"F1", "F5", "Home", "End"})},
 // UTF-8 of a character the PC has: its code page 437 code, no scan code.
      {                                                "\xc3\xa9\xc2\xbd",                                        "82:00 AB:00"},
  };
  for (const Case& test : cases) {
    KeyDecoder decoder;
    EXPECT_EQ(DecodeSettled(decoder, test.Bytes), test.Expected) << test.Bytes + 1;
  }
}

// The progressive keyboard protocol's CSI u: unambiguous, so nothing is held back for a time-out.
TEST(TerminalKeys, ProgressiveKeysCountAtOnce) {
  struct Case {
    const char* Bytes;
    std::string Expected;
  };
  const Case cases[] = {
      {                                   "\x1b[27u",                                Named({"Esc"})},
      {                       "\x1b[27;1u\x1b[27;5u",                         Named({"Esc", "Esc"})},
      {"\x1b[99;5u\x1b[122;5u\x1b[120;3u\x1b[120;4u", Named({"Ctrl+c", "Ctrl+z", "Alt+x", "Alt+X"})},
      {        "\x1b[13u\x1b[57414u\x1b[9u\x1b[127u", Named({"Enter", "Enter", "Tab", "Backspace"})},
      {"\x1b[57399u\x1b[57408u\x1b[57413u\x1b[97;2u",                   Named({"0", "9", "+", "A"})},
  };
  for (const Case& test : cases) {
    KeyDecoder decoder;
    std::vector<Keystroke> keys;
    decoder.Feed(test.Bytes, milliseconds(0), keys);
    EXPECT_EQ(Describe(keys), test.Expected) << test.Bytes + 1;
    EXPECT_FALSE(decoder.Deadline()) << test.Bytes + 1;
  }
}

TEST(TerminalKeys, UnknownSequencesAreDroppedWhole) {
  using namespace std::string_view_literals;
  const std::string_view cases[] = {
      "\x1b[99~"sv,                // no such key
      "\x1b[1;5A"sv,               // Ctrl+Up: modifiers are not passed on
      "\x1b[?62;4c"sv,             // a late answer to the device attributes
      "\x1b]11;rgb:0/0/0\a"sv,     // a colour report
      "\x1b_Gi=1;OK\x1b\\"sv,      // a kitty graphics answer
      "\x1b\x1b[A"sv,              // Alt+Up from rxvt
      "\x1b\x1b\x1b\x1b\x1b[A"sv,  // a run of Escs before a sequence
      "\x1bOz"sv,                  // SS3 with an unknown final
      "\x1b"
      "5"sv,             // Alt+5
      "\xff\xfe\x80"sv,  // not UTF-8
      "\xe2\x82\xac"sv,  // the euro sign, which code page 437 lacks
      "\x00\x1c\x1f"sv,  // control characters without a PC key
      "\x1b[99;9u"sv,    // Super+C
      "\x1b[49;7u"sv,    // Ctrl+Alt+1
      "\x1b[57441u"sv,   // a modifier key of its own
      // Numbers beyond any key's, which an int would wrap round to Esc (27) or to no modifier (1).
      "\x1b[4294967323u"sv,
      "\x1b[27;4294967297u"sv,
      "\x1b[99999999999999999999999999u"sv,
      "\x1b[1114112u"sv,
      "\x1b[27;257u"sv,
  };
  for (const std::string_view bytes : cases) {
    KeyDecoder decoder;
    EXPECT_EQ(DecodeSettled(decoder, std::string(bytes) + "q"), Named({"q"})) << bytes.substr(1);
  }
}

TEST(TerminalKeys, SequencesSplitAcrossReadsAreJoined) {
  const std::string sequences[] = {"\x1b[21~", "\x1bOP", "\x1b[[B", "\xc3\xa9"};
  for (const std::string& whole : sequences) {
    for (size_t cut = 1; cut < whole.size(); ++cut) {
      KeyDecoder decoder;
      std::vector<Keystroke> keys;
      decoder.Feed(whole.substr(0, cut), milliseconds(0), keys);
      EXPECT_TRUE(keys.empty());
      decoder.Feed(whole.substr(cut), milliseconds(10), keys);
      KeyDecoder reference;
      EXPECT_EQ(Describe(keys), DecodeSettled(reference, whole)) << whole.substr(1) << " cut at " << cut;
    }
  }
}

TEST(TerminalKeys, ALoneEscIsTheEscKeyOnceItsTimeIsUp) {
  KeyDecoder decoder;
  std::vector<Keystroke> keys;
  decoder.Feed("\x1b", milliseconds(100), keys);
  EXPECT_TRUE(keys.empty());
  ASSERT_TRUE(decoder.Deadline().has_value());
  EXPECT_LE(*decoder.Deadline(), milliseconds(150));
  decoder.Expire(*decoder.Deadline() - milliseconds(1), keys);
  EXPECT_TRUE(keys.empty());
  decoder.Expire(*decoder.Deadline(), keys);
  EXPECT_EQ(Describe(keys), Named({"Esc"}));
  EXPECT_FALSE(decoder.Deadline().has_value());

  // Two Escs read apart are two keys; the rest of a sequence that comes too late is no key.
  keys.clear();
  decoder.Feed("\x1b", milliseconds(200), keys);
  decoder.Feed("\x1b", milliseconds(300), keys);
  decoder.Feed("[A", milliseconds(400), keys);
  decoder.Expire(milliseconds(1000), keys);
  EXPECT_EQ(Describe(keys), Named({"Esc", "Esc", "[", "A"}));

  // An Esc followed by more keys within its time is Alt with that key.
  keys.clear();
  decoder.Feed("\x1b", milliseconds(2000), keys);
  decoder.Feed("f", milliseconds(2010), keys);
  EXPECT_EQ(Describe(keys), Named({"Alt+f"}));
}

TEST(TerminalKeys, TheTimeOutCountsFromWhereTheHeldSequenceBegan) {
  KeyDecoder decoder;
  std::vector<Keystroke> keys;
  decoder.Feed("\x1b[", milliseconds(0), keys);
  decoder.Feed("2", milliseconds(30), keys);
  EXPECT_EQ(decoder.Deadline(), KeyDecoder::kEscapeWait);
  // A key that finishes what was held starts a new wait for whatever follows it.
  decoder.Feed("~\x1b", milliseconds(35), keys);
  EXPECT_EQ(Describe(keys), Named({"Ins"}));
  EXPECT_EQ(decoder.Deadline(), milliseconds(35) + KeyDecoder::kEscapeWait);
}

TEST(TerminalKeys, APasteGivesEveryKeyInOrder) {
  KeyDecoder decoder;
  const std::string pasted = "0123456789abcdefghij";
  std::vector<Keystroke> keys;
  decoder.Feed(pasted, milliseconds(0), keys);
  ASSERT_EQ(keys.size(), pasted.size());
  for (size_t index = 0; index < pasted.size(); ++index) EXPECT_EQ(keys[index].Character, pasted[index]);
}

TEST(TerminalKeys, TerminfoSequencesComeBeforeTheBuiltInOnes) {
  // A terminal whose F1 sends what xterm sends for F5.
  KeyDecoder decoder({
      {"\x1b[15~", *host::KeyByName("F1")},
      {  "\x1b[Q", *host::KeyByName("F2")}
  });
  EXPECT_EQ(DecodeSettled(decoder, "\x1b[15~\x1b[Q\x1b[17~"), Named({"F1", "F2", "F6"}));
}

TEST(TerminalKeys, TerminfoGivesTheKeysOfTheTerminalType) {
  const host::TerminfoFacts linux = host::ReadTerminfo("linux");
  KeyDecoder decoder(linux.Keys);
  EXPECT_EQ(DecodeSettled(decoder, "\x1b[[A\x1b[1~"), Named({"F1", "Home"}));
  EXPECT_FALSE(linux.Keys.empty());
  EXPECT_EQ(host::ReadTerminfo("xterm-256color").Colours, 256);
  EXPECT_TRUE(host::ReadTerminfo("no-such-terminal").Keys.empty());
  EXPECT_TRUE(host::ReadTerminfo("").Keys.empty());
}

TEST(TerminalKeys, TerminfoSaysWhetherTheCursorIsPlacedAsTheFrontEndPlacesIt) {
  // A terminal placing its cursor by 8-bit CSI, as the 8-bit VT220 entries do, in an entry of our own.
  const std::filesystem::path entries = testing::TemporaryFolder("terminfo");
  std::ofstream(entries / "source") << "beeldorama-8bit|8-bit CSI,\n\tcup=\\233%i%p1%d;%p2%dH,\n";
  ASSERT_EQ(std::system(("tic -o " + entries.string() + " " + (entries / "source").string()).c_str()), 0);
  // Looked for there first, then where the system keeps its entries.
  setenv("TERMINFO_DIRS", (entries.string() + ":").c_str(), 1);
  const std::pair<const char*, bool> cases[] = {
      {  "xterm-256color",  true},
      {           "linux",  true},
      {           "vt100",  true}, // with a delay after it
      { "beeldorama-8bit",  true},
      {            "dumb", false}, // cannot place it at all
      {            "vt52", false}, // ESC Y row column
      {"no-such-terminal",  true}, // unknown: taken to be ANSI
  };
  for (const auto& [type, ansi] : cases) EXPECT_EQ(host::ReadTerminfo(type).AnsiCursor, ansi) << type;
  unsetenv("TERMINFO_DIRS");
}

}  // namespace
}  // namespace beeldorama
