// The walks the DOSBox suites take on each of DOSBox's machines, with the emulated PC's adapter
// they are compared with.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace beeldorama::testing {

struct Comparison {
  const char* Machine;  // DOSBox's
  const char* Adapter;  // the emulator's
  // Title, list, instructions with a refused key, a refused key and modes that do not work on the
  // list, then every test screen that works, and Esc.
  const char* Keys;
  // Settings given to both.
  std::vector<std::pair<std::string, std::string>> Settings;
  const char* Name;
};

// clang-format off
inline const Comparison kComparisons[] = {
    {"hercules", "hercules", "a F1 x Esc z 1 7 0 a 3 a Esc", {}, "hercules"},
    {"hercules", "hercules", "a 3 a 2 a Esc", {{"HERC", "Y"}}, "hercules_herc_yes"},
    {"cga", "cga", "a F1 x Esc z 3 4 0 a 1 a 2 a Esc", {}, "cga"},
    {"cga", "cga", "a F1 x Esc 0 a 1 a Esc", {{"CGASNOWCHK", "Y"}}, "cga_snow_check"},
    {"ega", "ega", "a F1 x Esc z 3 7 8 0 a 1 a 2 a 4 a 5 a 6 a Esc", {}, "ega"},
    {"vgaonly", "vga", "a F1 x Esc z 3 7 0 a 1 a 2 a 4 a 5 a 6 a 8 a 9 a Esc", {}, "vga"},
    {"vgaonly", "vga", "a 8 9 6 a Esc", {{"VGA", "N"}}, "vga_asked_not"},
};
// clang-format on

}  // namespace beeldorama::testing
