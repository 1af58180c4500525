#include "host/screen/Png.h"

#include <png.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <vector>

#include "host/files/ErrorReason.h"
#include "host/files/SafeFolder.h"

namespace beeldorama::host {
namespace {

std::optional<std::string> CheckPicture(const Picture& picture) {
  if (picture.Width <= 0 || picture.Height <= 0) return "het beeld is leeg";
  if (picture.Pixels.size() != static_cast<size_t>(picture.Width) * picture.Height)
    return "het beeld heeft niet width x height punten";
  if (picture.Palette.empty() || picture.Palette.size() > 256) return "het palet heeft geen 1 tot 256 kleuren";
  const uint8_t highest = *std::max_element(picture.Pixels.begin(), picture.Pixels.end());
  if (highest >= picture.Palette.size()) return "een punt heeft een waarde buiten het palet";
  return std::nullopt;
}

// Encodes into an open file with the simplified interface of libpng, which reports its errors
// in the image rather than by a long jump. With a colour map it writes the map as the palette
// and the values as its indices, packed to 1, 2 or 4 bits when the map is that small.
std::optional<std::string> Encode(const Picture& picture, PngCompression compression, std::FILE* file) {
  std::vector<uint8_t> colourMap;
  colourMap.reserve(picture.Palette.size() * 3);
  for (const Rgb& colour : picture.Palette) colourMap.insert(colourMap.end(), {colour.Red, colour.Green, colour.Blue});
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(picture.Width);
  image.height = static_cast<png_uint_32>(picture.Height);
  image.format = PNG_FORMAT_RGB_COLORMAP;
  image.colormap_entries = static_cast<png_uint_32>(picture.Palette.size());
  // Lossless either way.
  image.flags = compression == PngCompression::Fast ? PNG_IMAGE_FLAG_FAST : 0;
  const int written = png_image_write_to_stdio(&image, file, 0, picture.Pixels.data(), picture.Width, colourMap.data());
  std::optional<std::string> failure;
  if (written == 0) failure = std::string("libpng: ") + image.message;
  png_image_free(&image);
  return failure;
}

}  // namespace

std::optional<PngError> WritePng(const Picture& picture, const std::string& path, PngCompression compression) {
  if (std::optional<std::string> wrong = CheckPicture(picture)) return PngError{path, *wrong};
  // Written beside the target and renamed, so a full disk or a vanished folder never leaves half
  // a picture behind.
  const std::string temporary = path + ".tmp";
  std::FILE* file = std::fopen(temporary.c_str(), "wb");
  if (file == nullptr) return PngError{path, ErrorReason(errno)};
  std::optional<std::string> failure = Encode(picture, compression, file);
  if (!failure && (std::fflush(file) != 0 || std::ferror(file) != 0)) failure = ErrorReason(errno);
  const int closeErrno = std::fclose(file) != 0 ? errno : 0;
  if (!failure && closeErrno != 0) failure = ErrorReason(closeErrno);
  if (!failure && std::rename(temporary.c_str(), path.c_str()) != 0) failure = ErrorReason(errno);
  if (failure) {
    std::remove(temporary.c_str());
    return PngError{path, *failure};
  }
  return std::nullopt;
}

std::optional<PngError> WritePng(const Picture& picture, const SafeFolder& folder, const std::string& name,
                                 PngCompression compression) {
  const std::string path = folder.Path() + "/" + name;
  if (std::optional<std::string> wrong = CheckPicture(picture)) return PngError{path, *wrong};
  const auto encode = [&](std::FILE* file) { return Encode(picture, compression, file); };
  if (std::optional<FileError> error = folder.WriteNew(name, encode))
    return PngError{folder.Path() + "/" + error->Name, error->Reason, error->InTheWay};
  return std::nullopt;
}

}  // namespace beeldorama::host
