#include "tests/harness/SnapshotComparison.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <sstream>

#include "host/verdict/RecordedRun.h"
#include "host/verdict/RunComparison.h"

namespace beeldorama::testing {

namespace fs = std::filesystem;

// clang-format off
const std::vector<Comparison> kComparisons = {
    {kDosBox, "hercules", "hercules", "a F1 x Esc z 1 7 0 a 3 a Esc", {}, "hercules"},
    {kDosBox, "hercules", "hercules", "a 3 a 2 a Esc", {{"HERC", "Y"}}, "hercules_herc_yes"},
    {kDosBox, "cga", "cga", "a F1 x Esc z 3 4 0 a 1 a 2 a Esc", {}, "cga"},
    {kDosBox, "cga", "cga", "a F1 x Esc 0 a 1 a Esc", {{"CGASNOWCHK", "Y"}}, "cga_snow_check"},
    {kDosBox, "ega", "ega", "a F1 x Esc z 3 7 8 0 a 1 a 2 a 4 a 5 a 6 a Esc", {}, "ega"},
    {kDosBox, "vgaonly", "vga", "a F1 x Esc z 3 7 0 a 1 a 2 a 4 a 5 a 6 a 8 a 9 a Esc", {}, "vga"},
    {kDosBox, "vgaonly", "vga", "a 8 9 6 a Esc", {{"VGA", "N"}}, "vga_asked_not"},
    {kDosBoxX, "mda", "mda", "a F1 x Esc z 1 3 7 0 a Esc", {}, "dosboxx_mda"},
    {kDosBoxX, "hercules", "hercules", "a F1 x Esc z 1 7 0 a 3 a Esc", {}, "dosboxx_hercules"},
    {kDosBoxX, "cga", "cga", "a F1 x Esc z 3 4 0 a 1 a 2 a Esc", {}, "dosboxx_cga"},
    {kDosBoxX, "ega", "ega", "a F1 x Esc z 3 7 8 0 a 1 a 2 a 4 a 5 a 6 a Esc", {}, "dosboxx_ega"},
    {kDosBoxX, "ega", "ega64", "a F1 x Esc z 3 7 8 0 a 1 a 2 a 4 a 5 a 6 a Esc", {}, "dosboxx_ega64",
     {"[dosbox]", "vmemsize=0", "vmemsizekb=64"}},
    {kDosBoxX, "ega", "ega-mono", "a F1 x Esc z 1 3 8 0 a 7 a Esc", {}, "dosboxx_ega_mono", {}, true},
    {kDosBoxX, "mcga", "mcga", "a F1 x Esc z 3 4 7 9 0 a 1 a 2 a 8 a Esc", {}, "dosboxx_mcga"},
    {kDosBoxX, "vgaonly", "vga", "a F1 x Esc z 3 7 0 a 1 a 2 a 4 a 5 a 6 a 8 a 9 a Esc", {}, "dosboxx_vga"},
    {kDosBoxX, "vgaonly", "vga-mono", "a F1 x Esc z 1 3 8 0 a 7 a Esc", {}, "dosboxx_vga_mono", {}, true},
    {kDosBoxX, "ega200", "ega", "a z 3 6 7 8 0 a 1 a 2 a 4 a 5 a Esc", {}, "dosboxx_ega200", {}, false, {6},
     "a z 3 3 7 8 0 a 1 a 2 a 4 a 5 a Esc"},
    {kDosBoxX, "svga_s3", "vga", "a F1 x Esc z 3 7 0 a 1 a 2 a 4 a 5 a 6 a 8 a 9 a Esc", {}, "dosboxx_svga_s3"},
    {kDosBoxX, "svga_et4000", "vga", "a F1 x Esc z 3 7 0 a 1 a 2 a 4 a 5 a 6 a 8 a 9 a Esc", {}, "dosboxx_svga_et4000"},
    {kDosBoxX, "svga_paradise", "vga", "a F1 x Esc z 3 7 0 a 1 a 2 a 4 a 5 a 6 a 8 a 9 a Esc", {}, "dosboxx_svga_paradise"},
};
// clang-format on

std::string ReadFile(const fs::path& path) {
  std::ifstream stream(path, std::ios::binary);
  std::ostringstream content;
  content << stream.rdbuf();
  return content.str();
}

std::vector<std::string> Lines(std::string text) {
  std::vector<std::string> lines;
  std::istringstream stream(text);
  for (std::string line; std::getline(stream, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  return lines;
}

namespace {

struct KnownDifference {
  DosPeer Peer;
  std::vector<std::string> Adapters;  // the emulator's
  std::vector<int> PcModes;           // the BIOS modes of the screen
  int FirstRow, EndRow;               // pixel rows where the two may differ
  const char* Reason;
};

// Where the comparison may find the card's own BIOS font: only there may a peer's screen be
// harmlessly different.
// clang-format off
const std::vector<KnownDifference> kKnownDifferences = {
    {kDosBox, {"vga"}, {0x11, 0x12}, 16, 32,
     "DOSBox's vgaonly: its 8 x 16 font is not IBM's: it differs from the VGA ROM's, which fonts-pc holds, in the glyphs 0, "
     "m, x, w, V, T, M and v"},
    {kQemu, {"vga"}, {0x11, 0x12}, 16, 32,
     "QEMU's VGA BIOS (SeaBIOS's) draws text from its own 8 x 16 font, whose V, M, w, 0 and x are 8 dots wide "
     "where the IBM VGA's, which fonts-pc holds, are 7"},
};
// clang-format on

bool MayDiffer(const Comparison& comparison, const host::ScreenJudgement& screen) {
  for (const KnownDifference& difference : kKnownDifferences) {
    if (difference.Peer != comparison.Peer) continue;
    const bool adapterListed = std::find(difference.Adapters.begin(), difference.Adapters.end(), comparison.Adapter) !=
                               difference.Adapters.end();
    const bool modeListed = std::find(difference.PcModes.begin(), difference.PcModes.end(), screen.Real->PcMode) !=
                            difference.PcModes.end();
    if (adapterListed && modeListed && screen.MinY >= difference.FirstRow && screen.MaxY < difference.EndRow)
      return true;
  }
  return false;
}

// The main list as it is where the given list numbers are refused: each of their rows says "nee"
// where it said "JA", in the colours of the list's other refused rows.
void ShowRefused(const std::vector<int>& listNumbers, std::vector<std::string>& text,
                 std::vector<std::string>& attributes) {
  const auto refusedRow = std::find_if(text.begin(), text.end(), [](const std::string& row) {
    return row.find(". ") != std::string::npos && row.find(" nee ") != std::string::npos;
  });
  if (refusedRow == text.end() || attributes.size() != text.size()) return;
  const std::string& refusedColours = attributes[refusedRow - text.begin()];
  for (int number : listNumbers)
    for (size_t row = 0; row < text.size(); ++row) {
      const size_t verdict = text[row].rfind("  JA ");
      if (text[row].rfind("        " + std::to_string(number) + ". ", 0) != 0 || verdict == std::string::npos) continue;
      text[row].replace(verdict, 5, " nee ");
      attributes[row] = refusedColours;
    }
}

}  // namespace

// The product's own comparison of the two runs: every screen equal, or harmless only where a
// peer's BIOS font is known to differ; the same beeps.
void ExpectSameSnapshots(const Comparison& comparison, const fs::path& dos, const fs::path& host) {
  std::string problem;
  const std::optional<host::RecordedRun> real = host::ReadRecordedRun(dos, problem);
  ASSERT_TRUE(real) << problem;
  std::optional<host::RecordedRun> reference = host::ReadRecordedRun(host, problem);
  ASSERT_TRUE(reference) << problem;
  EXPECT_TRUE(real->DosNames);
  // The card the description names is the one the walk is compared with; asked not to look for a
  // VGA, the program takes one for the EGA it also is.
  const bool vgaNotAsked = std::find(comparison.Settings.begin(), comparison.Settings.end(),
                                     std::pair<std::string, std::string>{"VGA", "N"}) != comparison.Settings.end();
  // The floppy writes none.
  if (!real->Description.empty()) {
    EXPECT_EQ(real->Described("display"), vgaNotAsked ? "ega" : comparison.Adapter);
  }
  for (host::RecordedScreen& screen : reference->Screens)
    if (!screen.Graphics) ShowRefused(comparison.RefusedByBios, screen.Text, screen.Attributes);
  const host::RunJudgement judgement = host::CompareRuns(*real, *reference);
  for (const host::ScreenJudgement& screen : judgement.Screens) {
    const int number = screen.Real != nullptr ? screen.Real->Number : screen.Reference->Number;
    if (screen.Outcome == host::ScreenOutcome::Harmless)
      EXPECT_TRUE(MayDiffer(comparison, screen)) << "snapshot " << number << ": " << screen.Line;
    else
      EXPECT_EQ(screen.Outcome, host::ScreenOutcome::Equal) << "snapshot " << number << ": " << screen.Line;
  }
  for (const std::string& line : judgement.ToneLines) ADD_FAILURE() << line;
}

}  // namespace beeldorama::testing
