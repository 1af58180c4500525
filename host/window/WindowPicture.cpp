#include "host/window/WindowPicture.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace beeldorama::host {
namespace {

// Below this share of the room the window offers, a whole-number scale leaves too much border,
// and the picture is stretched to the full size instead.
constexpr double kWholeScaleCoverage = 0.8;
// A new window takes at most this share of the desktop.
constexpr double kStartingShare = 0.9;

struct Size {
  int Width, Height;
};

// The picture's displayed size at a height scale; the monitor shows every mode 4:3.
Size Displayed(int pictureWidth, int pictureHeight, double scale, Aspect aspect) {
  const int height = static_cast<int>(std::lround(pictureHeight * scale));
  const double width = aspect == Aspect::Monitor ? height * 4.0 / 3.0 : pictureWidth * scale;
  return {static_cast<int>(std::lround(width)), height};
}

// The largest height scale at which the picture fits.
double FittingScale(int roomWidth, int roomHeight, int pictureWidth, int pictureHeight, Aspect aspect) {
  const double widthPerHeight = aspect == Aspect::Monitor ? 4.0 / 3.0 * pictureHeight / pictureWidth : 1.0;
  return std::min(static_cast<double>(roomHeight) / pictureHeight,
                  static_cast<double>(roomWidth) / (pictureWidth * widthPerHeight));
}

// A whole-number scale below the fitting one, where it fills most of the room and keeps every
// column of dots that the fitting one keeps (the monitor's shape narrows 720-dot pictures).
double WholeIfClose(double fitting, int pictureWidth, int pictureHeight, Aspect aspect) {
  const double whole = std::floor(fitting);
  if (whole < 1.0 || whole < kWholeScaleCoverage * fitting) return fitting;
  const int wholeWidth = Displayed(pictureWidth, pictureHeight, whole, aspect).Width;
  const int fittingWidth = Displayed(pictureWidth, pictureHeight, fitting, aspect).Width;
  return wholeWidth >= std::min(pictureWidth, fittingWidth) ? whole : fitting;
}

}  // namespace

Area FitPicture(int windowWidth, int windowHeight, int pictureWidth, int pictureHeight, Aspect aspect) {
  if (windowWidth <= 0 || windowHeight <= 0 || pictureWidth <= 0 || pictureHeight <= 0) return {};
  const double fitting = FittingScale(windowWidth, windowHeight, pictureWidth, pictureHeight, aspect);
  const double scale = WholeIfClose(fitting, pictureWidth, pictureHeight, aspect);
  Size size = Displayed(pictureWidth, pictureHeight, scale, aspect);
  size.Width = std::min(size.Width, windowWidth);
  size.Height = std::min(size.Height, windowHeight);
  return {(windowWidth - size.Width) / 2, (windowHeight - size.Height) / 2, size.Width, size.Height};
}

Area StartingWindow(int spaceWidth, int spaceHeight, int pictureWidth, int pictureHeight, Aspect aspect) {
  const double room = FittingScale(static_cast<int>(spaceWidth * kStartingShare),
                                   static_cast<int>(spaceHeight * kStartingShare), pictureWidth, pictureHeight, aspect);
  // Made to measure, a whole-number scale leaves no border; only a picture the monitor's shape
  // narrows may need more to keep its columns.
  const double whole = std::max(1.0, std::floor(room));
  const int wholeWidth = Displayed(pictureWidth, pictureHeight, whole, aspect).Width;
  const bool keepsColumns =
      wholeWidth >= std::min(pictureWidth, Displayed(pictureWidth, pictureHeight, room, aspect).Width);
  const Size size = Displayed(pictureWidth, pictureHeight, keepsColumns || room < 1.0 ? whole : room, aspect);
  return {0, 0, size.Width, size.Height};
}

// A fortieth of the shorter side, never thinner than a few dots.
int FlashBand(int windowWidth, int windowHeight) { return std::max(4, std::min(windowWidth, windowHeight) / 40); }

void PictureToXrgb(const Picture& picture, void* pixels, int pitch) {
  std::array<uint32_t, 256> colours{};
  for (size_t i = 0; i < picture.Palette.size() && i < colours.size(); ++i) {
    const Rgb& rgb = picture.Palette[i];
    colours[i] = static_cast<uint32_t>(rgb.Red) << 16 | static_cast<uint32_t>(rgb.Green) << 8 | rgb.Blue;
  }
  auto* rows = static_cast<uint8_t*>(pixels);
  for (int y = 0; y < picture.Height; ++y) {
    auto* out = reinterpret_cast<uint32_t*>(rows + static_cast<ptrdiff_t>(y) * pitch);
    const uint8_t* in = picture.Pixels.data() + static_cast<size_t>(y) * picture.Width;
    for (int x = 0; x < picture.Width; ++x) out[x] = colours[in[x]];
  }
}

}  // namespace beeldorama::host
