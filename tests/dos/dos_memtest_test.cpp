// GEHEUGEN.COM on every DOSBox and DOSBox-X machine the tests use: sound memory everywhere (no
// false alarm), the same result as the emulated PC's test of that adapter, Esc at the first look
// at the keyboard with a clean text screen left behind, and the result file in the run's folder.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "memtest/MarchTest.h"
#include "memtest/ResultText.h"
#include "pc/EmulatedPc.h"
#include "tests/harness/DosBoxRun.h"
#include "tests/harness/TestMachine.h"

namespace beeldorama {
namespace {

namespace fs = std::filesystem;
using testing::DosPeer;
using testing::DosRun;

struct MemoryPeer {
  DosPeer Peer;
  const char* Machine;  // the peer's
  const char* Adapter;  // the emulator's
  const char* Name;
  std::vector<std::string> Configuration = {};
  bool MonoFirst = false;  // the BIOS put in mode 7 first: an EGA or VGA on a mono monitor
};

// clang-format off
const MemoryPeer kPeers[] = {
    {DosPeer::DosBox,  "hercules",      "hercules", "hercules"},
    {DosPeer::DosBox,  "cga",           "cga",      "cga"},
    {DosPeer::DosBox,  "ega",           "ega",      "ega"},
    {DosPeer::DosBox,  "vgaonly",       "vga",      "vga"},
    {DosPeer::DosBoxX, "mda",           "mda",      "dosboxx_mda"},
    {DosPeer::DosBoxX, "hercules",      "hercules", "dosboxx_hercules"},
    {DosPeer::DosBoxX, "cga",           "cga",      "dosboxx_cga"},
    {DosPeer::DosBoxX, "ega",           "ega",      "dosboxx_ega"},
    {DosPeer::DosBoxX, "ega",           "ega64",    "dosboxx_ega64", {"[dosbox]", "vmemsize=0", "vmemsizekb=64"}},
    {DosPeer::DosBoxX, "ega",           "ega-mono", "dosboxx_ega_mono", {}, true},
    {DosPeer::DosBoxX, "mcga",          "mcga",     "dosboxx_mcga"},
    {DosPeer::DosBoxX, "vgaonly",       "vga",      "dosboxx_vga"},
    {DosPeer::DosBoxX, "vgaonly",       "vga-mono", "dosboxx_vga_mono", {}, true},
    {DosPeer::DosBoxX, "ega200",        "ega",      "dosboxx_ega200"},
    {DosPeer::DosBoxX, "svga_s3",       "vga",      "dosboxx_svga_s3"},
    {DosPeer::DosBoxX, "svga_et4000",   "vga",      "dosboxx_svga_et4000"},
    {DosPeer::DosBoxX, "svga_paradise", "vga",      "dosboxx_svga_paradise"},
};
// clang-format on

const std::vector<char> kMonoFirstProgram = {'\xB8', '\x07', '\x00', '\xCD', '\x10', '\xC3'};
// Writes to standard output the BIOS video mode and page (INT 10h AH=0Fh), then the 80 x 25 text
// page at B000h in mode 7 and at B800h otherwise.
const std::vector<char> kScreenDumpProgram = {
    '\xB4', '\x0F', '\xCD', '\x10', '\xA2', '\x2E', '\x01', '\x88', '\x3E', '\x2F', '\x01', '\xBA',
    '\x00', '\xB8', '\x3C', '\x07', '\x75', '\x03', '\xBA', '\x00', '\xB0', '\x52', '\xB4', '\x40',
    '\xBB', '\x01', '\x00', '\xB9', '\x02', '\x00', '\xBA', '\x2E', '\x01', '\xCD', '\x21', '\x1F',
    '\xB4', '\x40', '\xB9', '\xA0', '\x0F', '\x31', '\xD2', '\xCD', '\x21', '\xC3'};
constexpr int kColumns = 80;
constexpr int kRows = 25;
constexpr char kNormalAttribute = 0x07;

std::string ReadFile(const fs::path& path) {
  std::ifstream stream(path, std::ios::binary);
  std::stringstream text;
  text << stream.rdbuf();
  return text.str();
}

// The emulated PC's result for the adapter, as DOS prints it.
std::string EmulatedResult(const char* adapter) {
  pc::ManualClock clock;
  pc::EmulatedPc pc(*pc::FindAdapter(adapter), {}, clock);
  memtest::TestRecord record;
  memtest::RunMarchTest(pc, record);
  run::TextBuffer<4096> text;
  memtest::WriteResult(record, text);
  std::string lines;
  for (const char c : std::string(text.Text())) lines += c == '\n' ? std::string("\r\n") : std::string(1, c);
  return lines;
}

class DosMemoryTest : public ::testing::TestWithParam<MemoryPeer> {};

TEST_P(DosMemoryTest, SoundAsTheEmulatorSaysStopsOnEscAndWritesItsFile) {
  const MemoryPeer& peer = GetParam();
  if (peer.Peer == DosPeer::DosBoxX) {
    const std::string missing = testing::DosBoxXMissing();
    ASSERT_TRUE(missing.empty()) << missing;
  }
  testing::DosSessionOptions options;
  options.Peer = peer.Peer;
  options.Machine = peer.Machine;
  options.Configuration = peer.Configuration;
  options.Afterwards = "MEM";
  options.PrepareDrive = [&peer](const fs::path& drive) {
    fs::copy_file(BEELDORAMA_MEMTEST_PROGRAM, drive / "GEHEUGEN.COM");
    std::ofstream(drive / "SCHERM.COM", std::ios::binary).write(kScreenDumpProgram.data(), kScreenDumpProgram.size());
    if (peer.MonoFirst)
      std::ofstream(drive / "MONO.COM", std::ios::binary).write(kMonoFirstProgram.data(), kMonoFirstProgram.size());
  };
  const std::vector<std::string> before =
      peer.MonoFirst ? std::vector<std::string>{"MONO.COM"} : std::vector<std::string>{};
  DosRun plain{{}, before, "GEHEUGEN.COM"};
  DosRun stopped{{{"BEELDORAMA_KEYS", "Esc"}}, before, "GEHEUGEN.COM"};
  DosRun recorded{{{"BEELDORAMA_SNAPSHOTS", "RUN"}}, before, "GEHEUGEN.COM"};
  recorded.Before.insert(recorded.Before.begin(), "mkdir RUN");
  DosRun nowhere{{{"BEELDORAMA_SNAPSHOTS", "NOWHERE"}}, before, "GEHEUGEN.COM"};
  const fs::path folder = testing::TemporaryFolder(std::string("dos-memtest-") + peer.Name);
  // Right after the Esc run, the screen it left, before anything else draws on it.
  const DosRun screenAfterEsc{{}, {}, "SCHERM.COM"};
  const testing::DosSession session =
      RunDosSession(folder, {plain, stopped, screenAfterEsc, recorded, recorded, nowhere}, options);
  ASSERT_EQ(session.Runs.size(), 6u);

  const std::string expected = EmulatedResult(peer.Adapter);
  EXPECT_EQ(session.Runs[0].Status, 0) << session.Runs[0].Output << ReadFile(session.Log);
  EXPECT_EQ(session.Runs[0].Output, expected);

  EXPECT_EQ(session.Runs[1].Status, 5) << session.Runs[1].Output;
  EXPECT_NE(session.Runs[1].Output.find(": niet getest (Esc)\r\n"), std::string::npos) << session.Runs[1].Output;
  EXPECT_NE(session.Runs[1].Output.find("Gestopt met Esc: niet alles is getest.\r\n"), std::string::npos);
  // The screen Esc leaves: the text mode the program started from, nothing of the test on it, the
  // normal attribute everywhere, and only the lines DOS echoed since (DOSBox puts a blank line
  // between them, DOSBox-X does not).
  const std::string& screen = session.Runs[2].Output;
  ASSERT_EQ(screen.size(), 2u + kColumns * kRows * 2) << screen;
  const bool mono = peer.MonoFirst || std::string(peer.Machine) == "mda" || std::string(peer.Machine) == "hercules";
  EXPECT_EQ(screen[0], mono ? 7 : 3);
  EXPECT_EQ(screen[1], 0);
  std::vector<std::string> lines;
  int otherAttributes = 0;
  for (int row = 0; row < kRows; ++row) {
    std::string line;
    for (int column = 0; column < kColumns; ++column) {
      const size_t at = 2 + (row * kColumns + column) * 2;
      line += screen[at];
      otherAttributes += screen[at + 1] != kNormalAttribute;
    }
    line.erase(line.find_last_not_of(' ') + 1);
    if (!line.empty()) lines.push_back(line);
  }
  EXPECT_EQ(otherAttributes, 0);
  EXPECT_EQ(lines,
            (std::vector<std::string>{"C:\\>set BEELDORAMA_KEYS=", "C:\\>call RUN.BAT OUT2.TXT RC2.TXT SCHERM.COM"}));

  // Each recorded run in a folder of its own, numbered as the program's runs are, the first left as
  // it was; the description as the program writes it.
  for (const int run : {3, 4}) {
    EXPECT_EQ(session.Runs[run].Status, 0) << session.Runs[run].Output;
    const fs::path runFolder = session.Drive / "RUN" / (run == 3 ? "RUN001" : "RUN002");
    EXPECT_EQ(ReadFile(runFolder / "GEHEUGEN.TXT"), expected);
    EXPECT_NE(ReadFile(runFolder / "RUN.INI").find("machine=dos\r\n"), std::string::npos);
  }
  EXPECT_FALSE(fs::exists(session.Drive / "RUN" / "GEHEUGEN.TXT"));
  // A folder that is not there: the test runs all the same, and one line says nothing was recorded.
  EXPECT_EQ(session.Runs[5].Status, 2);
  EXPECT_EQ(session.Runs[5].Output, expected +
                                        "beeldorama: niets opgenomen: NOWHERE: in de map kan niet worden geschreven "
                                        "(de map bestaat niet)\r\n");
  // The PC as the test found it: DOS runs the next program.
  EXPECT_TRUE(session.AfterwardsRan) << ReadFile(session.Log);
}

INSTANTIATE_TEST_SUITE_P(Machines, DosMemoryTest, ::testing::ValuesIn(kPeers),
                         [](const ::testing::TestParamInfo<MemoryPeer>& param) {
                           return std::string(param.param.Name);
                         });

}  // namespace
}  // namespace beeldorama
