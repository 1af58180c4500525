// Many screens on one palette picture, each stretched to a tile in the 4:3 shape of a monitor.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "host/screen/Picture.h"

namespace beeldorama::gallery {

struct RgbImage {
  int Width = 0;
  int Height = 0;
  std::vector<host::Rgb> Pixels;  // row by row
};

// Null with the reason in error when the file is missing or not a PNG.
std::optional<RgbImage> ReadRgbPng(const std::string& path, std::string& error);

// Tiles of tileWidth x tileWidth * 3 / 4, row by row, with a grey gap between them; an empty
// image leaves its tile black. Every screen is enlarged (never shrunk, so no line of dots is
// lost) by repeating its dots.
host::Picture ContactSheet(const std::vector<std::vector<RgbImage>>& rows, int tileWidth);

}  // namespace beeldorama::gallery
