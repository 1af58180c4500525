// The picture in a window: where it goes at a given window size, and its pixels as the texture
// holds them.
#pragma once

#include <cstdint>

#include "host/screen/Picture.h"

namespace beeldorama::host {

struct Area {
  int X = 0, Y = 0, Width = 0, Height = 0;
  friend bool operator==(const Area&, const Area&) = default;
};

// The picture centred in the window, in the shape asked for. A whole-number scale (of the
// height, for the monitor's shape) is taken wherever it still fills most of the window.
Area FitPicture(int windowWidth, int windowHeight, int pictureWidth, int pictureHeight, Aspect aspect);
// The size of a new window for this picture: at a whole-number scale, as large as fits in most
// of the space given.
Area StartingWindow(int spaceWidth, int spaceHeight, int pictureWidth, int pictureHeight, Aspect aspect);

// The visual bell's colour, the PC's light grey, and the width of its band at a window's edge.
inline constexpr Rgb kFlashColour = {0xAA, 0xAA, 0xAA};
int FlashBand(int windowWidth, int windowHeight);

// The picture as 32-bit pixels 0x00RRGGBB, rows pitch bytes apart.
void PictureToXrgb(const Picture& picture, void* pixels, int pitch);

}  // namespace beeldorama::host
