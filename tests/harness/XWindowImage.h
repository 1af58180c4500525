// What an X display shows of a window, read back from the server: the pixels as they are on the
// screen, whatever the program believes its window's size to be.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace beeldorama::testing {

struct WindowImage {
  int Width = 0, Height = 0;
  std::vector<uint32_t> Pixels;  // 0x00RRGGBB, row by row
};

// The first top-level window whose name starts with the prefix; empty when there is none.
WindowImage ReadWindowImage(const std::string& display, const std::string& namePrefix);

}  // namespace beeldorama::testing
