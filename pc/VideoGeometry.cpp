#include "pc/VideoGeometry.h"

namespace beeldorama::pc {

std::optional<VideoGeometry> FindGeometry(PcVideoMode mode) {
  if (const BiosMode* row = FindBiosMode(mode)) return *row;
  return std::nullopt;
}

}  // namespace beeldorama::pc
