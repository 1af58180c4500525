#include "tests/harness/SnapshotComparison.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <sstream>

#include "host/screen/Cp437.h"
#include "tests/harness/PngReader.h"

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

std::string Numbered(int number) {
  char name[16];
  std::snprintf(name, sizeof name, "%03d", number);
  return name;
}

std::string Cp437ToUtf8(const std::string& bytes) {
  std::string text;
  for (unsigned char byte : bytes) {
    if (byte == '\r') continue;
    if (byte == '\n')
      text += '\n';
    else
      host::AppendUtf8(text, host::kCp437[byte]);
  }
  return text;
}

// The .info lines without the tick count, which is the machine's own time.
std::vector<std::string> InfoWithoutTicks(const std::string& text) {
  std::vector<std::string> lines;
  for (const std::string& line : Lines(text))
    if (line.rfind("ticks=", 0) != 0) lines.push_back(line);
  return lines;
}

struct KnownDifference {
  DosPeer Peer;
  std::vector<std::string> Adapters;  // the emulator's
  std::vector<int> PcModes;           // the BIOS modes of the screen
  int FirstRow, EndRow;               // pixel rows where the two may differ
  const char* Reason;
};

// Differences that are the peers', not the emulator's.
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

bool MayDiffer(const Comparison& comparison, int pcMode, int y) {
  for (const KnownDifference& difference : kKnownDifferences) {
    if (difference.Peer != comparison.Peer) continue;
    const bool adapterListed = std::find(difference.Adapters.begin(), difference.Adapters.end(), comparison.Adapter) !=
                               difference.Adapters.end();
    const bool modeListed =
        std::find(difference.PcModes.begin(), difference.PcModes.end(), pcMode) != difference.PcModes.end();
    if (adapterListed && modeListed && y >= difference.FirstRow && y < difference.EndRow) return true;
  }
  return false;
}

struct Tone {
  int Mark;  // the snapshot shown when the tone began
  int Frequency;
  double Ticks;
};

std::vector<Tone> Tones(const std::string& log) {
  std::vector<Tone> tones;
  for (const std::string& line : Lines(log)) {
    std::istringstream fields(line);
    Tone tone{};
    fields >> tone.Mark >> tone.Frequency >> tone.Ticks;
    tones.push_back(tone);
  }
  return tones;
}

int PcModeOf(const std::vector<std::string>& info) {
  for (const std::string& line : info)
    if (line.rfind("pc_mode=", 0) == 0) return std::stoi(line.substr(8), nullptr, 16);
  return -1;
}

// Row by row, so that a failure shows the first row that differs, not the whole screen.
void ExpectSameRows(const std::vector<std::string>& dos, const std::vector<std::string>& host) {
  ASSERT_EQ(dos.size(), host.size());
  for (size_t row = 0; row < dos.size(); ++row)
    if (dos[row] != host[row]) {
      ADD_FAILURE() << "row " << row + 1 << ":\n  DOS:      " << dos[row] << "\n  emulator: " << host[row];
      return;
    }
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

// Compares the DOS snapshot folder with the host's, one snapshot after the other.
void ExpectSameSnapshots(const Comparison& comparison, const fs::path& dos, const fs::path& host) {
  int count = 0;
  while (fs::exists(host / (Numbered(count + 1) + ".info"))) ++count;
  ASSERT_GT(count, 0);
  EXPECT_FALSE(fs::exists(dos / (Numbered(count + 1) + ".INF"))) << "DOS wrote more snapshots";
  for (int n = 1; n <= count; ++n) {
    SCOPED_TRACE("snapshot " + std::to_string(n));
    const std::string name = Numbered(n);
    ASSERT_TRUE(fs::exists(dos / (name + ".INF"))) << "DOS wrote fewer snapshots";
    const std::vector<std::string> info = InfoWithoutTicks(ReadFile(dos / (name + ".INF")));
    ASSERT_EQ(info, InfoWithoutTicks(ReadFile(host / (name + ".info"))));
    if (fs::exists(host / (name + ".txt"))) {
      std::vector<std::string> hostText = Lines(ReadFile(host / (name + ".txt")));
      std::vector<std::string> hostAttributes = Lines(ReadFile(host / (name + ".attr")));
      ShowRefused(comparison.RefusedByBios, hostText, hostAttributes);
      ExpectSameRows(Lines(Cp437ToUtf8(ReadFile(dos / (name + ".TXT")))), hostText);
      ExpectSameRows(Lines(ReadFile(dos / (name + ".ATR"))), hostAttributes);
      continue;
    }
    std::string error;
    const auto dosPicture = ReadPalettePng(dos / (name + ".PNG"), error);
    ASSERT_TRUE(dosPicture) << error;
    const auto hostPicture = ReadPalettePng(host / (name + ".png"), error);
    ASSERT_TRUE(hostPicture) << error;
    ASSERT_EQ(dosPicture->Width, hostPicture->Width);
    ASSERT_EQ(dosPicture->Height, hostPicture->Height);
    // One choice of colours for both machines' pictures.
    EXPECT_EQ(dosPicture->Palette, hostPicture->Palette) << "the palettes differ";
    const int pcMode = PcModeOf(info);
    int different = 0;
    std::ostringstream first;
    for (int y = 0; y < hostPicture->Height; ++y) {
      if (MayDiffer(comparison, pcMode, y)) continue;
      for (int x = 0; x < hostPicture->Width; ++x) {
        if (dosPicture->At(x, y) == hostPicture->At(x, y)) continue;
        if (different++ == 0)
          first << "(" << x << "," << y << "): DOS " << int{dosPicture->At(x, y)} << ", emulator "
                << int{hostPicture->At(x, y)};
      }
    }
    EXPECT_EQ(different, 0) << "pixels differ, the first at " << first.str();
  }

  const std::vector<Tone> dosTones = Tones(ReadFile(dos / "SPEAKER.LOG"));
  const std::vector<Tone> hostTones = Tones(ReadFile(host / "speaker.log"));
  ASSERT_EQ(dosTones.size(), hostTones.size()) << "a different number of beeps";
  // Which snapshot a beep falls in is a matter of speed: the emulator plays its queue in real time
  // while the program runs on, so only the tones themselves are compared.
  for (size_t i = 0; i < dosTones.size(); ++i) {
    EXPECT_EQ(dosTones[i].Frequency, hostTones[i].Frequency) << "beep " << i;
    // The emulator measures a tone in real time, to the nearest step of 1/32 tick.
    EXPECT_NEAR(dosTones[i].Ticks, hostTones[i].Ticks, 1.0 / 32) << "beep " << i;
  }
}

}  // namespace beeldorama::testing
