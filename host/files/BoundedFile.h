// Reading a file named from outside, within bounds: only a regular file (a link to one will do),
// opened so that a FIFO or a device cannot block, and never more of it than a limit.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace beeldorama::host {

struct BoundedFile {
  enum class Outcome { Read, Missing, Unreadable, Unfit };
  Outcome Result = Outcome::Read;
  std::vector<uint8_t> Bytes;  // the whole file, when read
  std::string Why;             // what is wrong, when not
};

// The file's bytes, or why not: missing, unreadable, or unfit (not a regular file, empty, or
// larger than limit bytes).
BoundedFile ReadBoundedFile(const std::string& path, size_t limit);

}  // namespace beeldorama::host
