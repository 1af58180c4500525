#include "pc/VideoGeometry.h"

namespace beeldorama::pc {

std::optional<VideoGeometry> FindGeometry(PcVideoMode mode) {
  for (const VideoGeometry& geometry : kVideoGeometries)
    if (geometry.Mode == mode) return geometry;
  return std::nullopt;
}

}  // namespace beeldorama::pc
