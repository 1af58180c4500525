// A picture as a palette PNG, written whole or not at all.
#pragma once

#include <optional>
#include <string>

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

// Writes the picture's values as palette indices with its palette, exactly, at the smallest bit
// depth that holds the palette. The file is written beside the target and renamed into place,
// over what is there: for the tools' own output.
std::optional<PngError> WritePng(const Picture& picture, const std::string& path,
                                 PngCompression compression = PngCompression::Fast);
// The same, for the files of a run: made inside the folder as a new file, never through a link
// and never over a file that is there.
std::optional<PngError> WritePng(const Picture& picture, const SafeFolder& folder, const std::string& name,
                                 PngCompression compression = PngCompression::Fast);

}  // namespace beeldorama::host
