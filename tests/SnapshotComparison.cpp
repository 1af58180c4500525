#include "tests/SnapshotComparison.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <sstream>

#include "host/screen/Cp437.h"
#include "tests/PngReader.h"

namespace beeldorama::testing {
namespace {

namespace fs = std::filesystem;

// Pads to three digits, so 7 becomes "007", as the snapshot files are named.
std::string Numbered(int number) {
  char name[16];
  std::snprintf(name, sizeof name, "%03d", number);
  return name;
}

// Brings DOS text to the encoding of the host's files, so that rows can be compared as strings.
// The bytes are taken as unsigned because those from 0x80 up would otherwise be negative indexes
// where char is signed. Apart from CR and LF, control codes go through the table like other
// characters.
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
  std::vector<std::string> Machines;
  std::vector<int> PcModes;  // the BIOS modes of the screen
  int FirstRow, EndRow;      // pixel rows where the two may differ: the title on text row 2
  const char* Reason;
};

// Differences that are the peers', not the emulator's.
// clang-format off
const std::vector<KnownDifference> kKnownDifferences = {
    {{"vgaonly"}, {0x11, 0x12}, 16, 32,
     "DOSBox's 8 x 16 font is not IBM's: it differs from the VGA ROM's, which fonts-pc holds, in the glyphs 0, "
     "m, x, w, V, T, M and v"},
    {{"qemu"}, {0x11, 0x12}, 16, 32,
     "the VGA BIOS of QEMU (SeaBIOS's) draws text from its own 8 x 16 font, whose V, M, w, 0 and x are 8 dots "
     "wide where the IBM VGA's, which fonts-pc holds, are 7"},
};
// clang-format on

bool MayDiffer(const std::string& machine, int pcMode, int y) {
  for (const KnownDifference& difference : kKnownDifferences) {
    const bool machineListed =
        std::find(difference.Machines.begin(), difference.Machines.end(), machine) != difference.Machines.end();
    const bool modeListed =
        std::find(difference.PcModes.begin(), difference.PcModes.end(), pcMode) != difference.PcModes.end();
    if (machineListed && modeListed && y >= difference.FirstRow && y < difference.EndRow) return true;
  }
  return false;
}

struct Tone {
  int Mark;  // the snapshot shown when the tone began
  int Frequency;
  double Ticks;
};

// Each line gives one tone: "3 440 2.5" becomes mark 3, frequency 440 and 2.5 ticks. A line short
// of fields still counts as a tone, with the missing fields at zero.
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

// The value after the 8 characters of "pc_mode=" is read as hexadecimal, so "pc_mode=12" gives
// 0x12, the form the table of known differences uses. Without such a line the result is -1, which
// no entry lists, so no row is excused.
int PcModeOf(const std::vector<std::string>& info) {
  for (const std::string& line : info)
    if (line.rfind("pc_mode=", 0) == 0) return std::stoi(line.substr(8), nullptr, 16);
  return -1;
}

// Row by row, so that a failure shows the first row that differs, not the whole screen.
void ExpectSameRows(const std::vector<std::string>& dos, const std::vector<std::string>& host) {
  // Guards the indexing below. The assertion leaves only this helper, so the caller goes on to its
  // next check.
  ASSERT_EQ(dos.size(), host.size());
  for (size_t row = 0; row < dos.size(); ++row)
    if (dos[row] != host[row]) {
      ADD_FAILURE() << "row " << row + 1 << ":\n  DOS:      " << dos[row] << "\n  emulator: " << host[row];
      return;
    }
}

}  // namespace

std::string ReadFile(const fs::path& path) {
  // A file that cannot be opened reads as an empty string, without an error; callers that need the
  // file must test for it themselves.
  std::ifstream stream(path, std::ios::binary);
  std::ostringstream content;
  content << stream.rdbuf();
  return content.str();
}

// A line break at the end adds no empty line, but blank lines in between are kept:
// "a\r\n\r\nb\r\n" gives "a", "" and "b". Empty text gives no lines.
std::vector<std::string> Lines(std::string text) {
  std::vector<std::string> lines;
  std::istringstream stream(text);
  for (std::string line; std::getline(stream, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  return lines;
}

// Compares the DOS snapshot folder with the host's, one snapshot after the other.
void ExpectSameSnapshots(const std::string& machine, const fs::path& dos, const fs::path& host) {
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
      ExpectSameRows(Lines(Cp437ToUtf8(ReadFile(dos / (name + ".TXT")))), Lines(ReadFile(host / (name + ".txt"))));
      ExpectSameRows(Lines(ReadFile(dos / (name + ".ATR"))), Lines(ReadFile(host / (name + ".attr"))));
      continue;
    }
    std::string error;
    const auto dosPicture = ReadPalettePng(dos / (name + ".PNG"), error);
    ASSERT_TRUE(dosPicture) << error;
    const auto hostPicture = ReadPalettePng(host / (name + ".png"), error);
    ASSERT_TRUE(hostPicture) << error;
    ASSERT_EQ(dosPicture->Width, hostPicture->Width);
    ASSERT_EQ(dosPicture->Height, hostPicture->Height);
    const int pcMode = PcModeOf(info);
    int different = 0;
    std::ostringstream first;
    for (int y = 0; y < hostPicture->Height; ++y) {
      if (MayDiffer(machine, pcMode, y)) continue;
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
