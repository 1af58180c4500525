// Snapshots of a real PC's run (DOS's 8.3 names: NNN.INF, .TXT, .ATR, .PNG, SPEAKER.LOG) against a
// headless run of the emulated PC (NNN.info, .txt, .attr, .png, speaker.log): the same screens,
// cell for cell and pixel for pixel, and the same beeps. Where a peer is not what a real adapter
// does, the difference is in the table of known differences with its reason, and only there may
// the two disagree.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace beeldorama::testing {

std::string ReadFile(const std::filesystem::path& path);
// DOS's files end their lines in CR LF; the host's in LF.
std::vector<std::string> Lines(std::string text);

// machine: the peer's name for the PC it ran (DOSBox's machine, or "qemu"), as the known
// differences name it.
void ExpectSameSnapshots(const std::string& machine, const std::filesystem::path& dos,
                         const std::filesystem::path& host);

}  // namespace beeldorama::testing
