// One adapter's screens, as the program itself draws them in a headless run with snapshots.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace beeldorama::gallery {

struct Screen {
  std::string Name;       // "title", "list", or the digit of the test screen
  std::string Png;        // the snapshot's picture
  bool Graphics = false;  // a graphics mode rather than text
};

// Runs the program on the adapter with every digit typed in turn, its snapshots into folder (which
// must be empty). Null with the reason in error when the run or its snapshots are not as expected.
std::optional<std::vector<Screen>> WalkAdapter(const std::string& program, const std::string& adapter,
                                               const std::string& folder, std::string& error);

// A VGA with a dead chip (plane 1, data bit 3): its test screen of mode 9 ("chip-9") and the
// memory test's result ("chip-geheugentest"), each from a run of its own in a folder of its own
// under folder.
std::optional<std::vector<Screen>> WalkDeadChip(const std::string& program, const std::string& folder,
                                                std::string& error);

}  // namespace beeldorama::gallery
