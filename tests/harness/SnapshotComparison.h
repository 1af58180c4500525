// Snapshots of a real PC's run (DOS's 8.3 names: NNN.INF, .TXT, .ATR, .PNG, SPEAKER.LOG) on a
// peer against a headless run of the emulated PC (NNN.info, .txt, .attr, .png, speaker.log): the
// same screens, cell for cell and pixel for pixel, and the same beeps. Where a peer is not what a
// real adapter does, the difference is in the table of known differences with its reason, and
// only there may the two disagree. The walks the peers take are here too.
#pragma once

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "tests/harness/DosBoxRun.h"

namespace beeldorama::testing {

struct Comparison {
  DosPeer Peer;
  const char* Machine;  // the peer's
  const char* Adapter;  // the emulator's
  // Title, list, instructions with a refused key, a refused key and modes that do not work on the
  // list, then every test screen that works, and Esc.
  const char* Keys;
  // Settings given to both.
  std::vector<std::pair<std::string, std::string>> Settings;
  const char* Name;
  // Extra lines for the peer's configuration file.
  std::vector<std::string> Configuration = {};
  // The BIOS put in mode 7 before the program starts: an EGA or VGA on a mono monitor to the program.
  bool MonoFirst = false;
  // List numbers whose modes the peer's BIOS does not take though the emulated adapter does: the
  // peer's list shows them refused, and the emulator gets HostKeys, where each of their keys is
  // another refused key.
  std::vector<int> RefusedByBios = {};
  const char* HostKeys = nullptr;
};

inline constexpr DosPeer kDosBox = DosPeer::DosBox;
inline constexpr DosPeer kDosBoxX = DosPeer::DosBoxX;
inline constexpr DosPeer kQemu = DosPeer::Qemu;

// The walks on each peer's machines: BEELD.COM under DOS, and the boot floppy on DOSBox.
extern const std::vector<Comparison> kComparisons;

std::string ReadFile(const std::filesystem::path& path);
// DOS's files end their lines in CR LF; the host's in LF.
std::vector<std::string> Lines(std::string text);

// Compares the peer's DOS snapshot folder with the host's, one snapshot after the other.
void ExpectSameSnapshots(const Comparison& comparison, const std::filesystem::path& dos,
                         const std::filesystem::path& host);

}  // namespace beeldorama::testing
