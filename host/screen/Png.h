// A picture as a palette PNG, written whole or not at all.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "host/files/SafeFolder.h"
#include "host/screen/Picture.h"

namespace beeldorama::host {

struct PngError {
  std::string Path;
  std::string Reason;
  bool InTheWay = false;  // something not the run's stood where it would write
};

// Fast for the snapshots, written one a screen; Small for pictures made once and kept.
enum class PngCompression { Fast, Small };

// The PNG file of the picture, in memory (as WritePng writes it); the reason when it cannot.
std::optional<std::string> Encode(const Picture& picture, PngCompression compression, std::vector<uint8_t>& file);

// Writes the picture's values as palette indices with its palette, exactly, at the smallest bit
// depth that holds the palette. The file is written beside the target and renamed into place,
// over what is there: for the tools' own output.
std::optional<PngError> WritePng(const Picture& picture, const std::string& path,
                                 PngCompression compression = PngCompression::Fast);
// The same, for the files of a run: made inside the folder as a new file, never through a link
// and never over a file that is there.
std::optional<PngError> WritePng(const Picture& picture, const SafeFolder& folder, const std::string& name,
                                 PngCompression compression = PngCompression::Fast);

// The same, fast, remembering the files of the last pictures: a run comes back to the same screen
// (the main list) again and again, and its file is then the same bytes, not encoded again.
class RecentPngs {
public:
  std::optional<PngError> Write(Picture picture, const SafeFolder& folder, const std::string& name);

private:
  static constexpr size_t kRemembered = 2;
  struct Encoded {
    Picture Source;
    std::vector<uint8_t> File;
  };
  std::vector<Encoded> recent_;  // the most recently written first
};

}  // namespace beeldorama::host
