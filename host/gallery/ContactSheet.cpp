#include "host/gallery/ContactSheet.h"

#include <png.h>

#include <algorithm>

namespace beeldorama::gallery {
namespace {

constexpr int kGap = 8;
constexpr host::Rgb kGapColour{0x55, 0x55, 0x55};

// The palette built from the colours as they come, so the sheet stays a palette picture.
class PaletteBuilder {
public:
  explicit PaletteBuilder(host::Picture& picture) : picture_(picture) {}
  uint8_t IndexOf(host::Rgb colour) {
    if (last_ && picture_.Palette[*last_] == colour) return *last_;
    auto found = std::find(picture_.Palette.begin(), picture_.Palette.end(), colour);
    if (found == picture_.Palette.end()) found = picture_.Palette.insert(found, colour);
    last_ = static_cast<uint8_t>(found - picture_.Palette.begin());
    return *last_;
  }

private:
  host::Picture& picture_;
  std::optional<uint8_t> last_;
};

void DrawTile(const RgbImage& image, int left, int top, int tileWidth, int tileHeight, host::Picture& sheet,
              PaletteBuilder& palette) {
  if (image.Width == 0 || image.Height == 0) return;
  for (int y = 0; y < tileHeight; ++y) {
    const int sourceY = y * image.Height / tileHeight;
    for (int x = 0; x < tileWidth; ++x) {
      const int sourceX = x * image.Width / tileWidth;
      sheet.Pixels[static_cast<size_t>(top + y) * sheet.Width + left + x] =
          palette.IndexOf(image.Pixels[static_cast<size_t>(sourceY) * image.Width + sourceX]);
    }
  }
}

}  // namespace

std::optional<RgbImage> ReadRgbPng(const std::string& path, std::string& error) {
  png_image png{};
  png.version = PNG_IMAGE_VERSION;
  if (png_image_begin_read_from_file(&png, path.c_str()) == 0) {
    error = path + ": " + png.message;
    return std::nullopt;
  }
  png.format = PNG_FORMAT_RGB;
  RgbImage image{static_cast<int>(png.width), static_cast<int>(png.height),
                 std::vector<host::Rgb>(static_cast<size_t>(png.width) * png.height)};
  if (png_image_finish_read(&png, nullptr, image.Pixels.data(), 0, nullptr) == 0) {
    error = path + ": " + png.message;
    png_image_free(&png);
    return std::nullopt;
  }
  return image;
}

host::Picture ContactSheet(const std::vector<std::vector<RgbImage>>& rows, int tileWidth) {
  const int tileHeight = tileWidth * 3 / 4;
  size_t columns = 0;
  for (const std::vector<RgbImage>& row : rows) columns = std::max(columns, row.size());
  host::Picture sheet;
  sheet.Width = static_cast<int>(columns) * (tileWidth + kGap) + kGap;
  sheet.Height = static_cast<int>(rows.size()) * (tileHeight + kGap) + kGap;
  sheet.Pixels.assign(static_cast<size_t>(sheet.Width) * sheet.Height, 0);
  PaletteBuilder palette(sheet);
  palette.IndexOf(kGapColour);
  const uint8_t black = palette.IndexOf({0, 0, 0});
  for (size_t row = 0; row < rows.size(); ++row)
    for (size_t column = 0; column < columns; ++column) {
      const int left = kGap + static_cast<int>(column) * (tileWidth + kGap);
      const int top = kGap + static_cast<int>(row) * (tileHeight + kGap);
      for (int y = top; y < top + tileHeight; ++y)
        std::fill_n(sheet.Pixels.begin() + static_cast<ptrdiff_t>(y) * sheet.Width + left, tileWidth, black);
      if (column < rows[row].size()) DrawTile(rows[row][column], left, top, tileWidth, tileHeight, sheet, palette);
    }
  return sheet;
}

}  // namespace beeldorama::gallery
