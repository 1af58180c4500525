// The graphics test screen: the mode's name, a frame, a fan of lines through the centre and
// forty flood fills in cycling colours.
#pragma once

#include "catalogue/ModeCatalogue.h"
#include "platform/Platform.h"

namespace beeldorama {

inline constexpr int16_t kPatternFills = 40;

// The pattern on the current screen: the lines, then the fills between them.
void GraphicsTestPattern(Platform& platform, ModeCatalogue& catalogue, int16_t mode);
// The title, the frame and the fan: what every fill stops at.
void DrawPatternLines(Platform& platform, const ModeCatalogue& catalogue, int16_t mode);
// The seed of fill 0 to 39, in the pattern's logical units: ten along each side, 20 units inside
// the frame, left, top, right and bottom in turn.
LogicalPoint FillSeed(int16_t fill);

}  // namespace beeldorama
