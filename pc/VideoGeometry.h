// What each PC video mode shows on the emulated PC: the BIOS modes' own table, as it is.
#pragma once

#include <cstdint>
#include <optional>

#include "platform/BiosModes.h"

namespace beeldorama::pc {

using VideoGeometry = BiosMode;

inline constexpr VideoGeometry kHerculesGraphics = kHerculesGraphicsPage;

std::optional<VideoGeometry> FindGeometry(PcVideoMode mode);

}  // namespace beeldorama::pc
