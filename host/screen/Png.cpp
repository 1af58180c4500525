/*
 * Turns a picture of palette indices into a PNG in memory through libpng, and goes to the disk
 * once the bytes are complete. The writers run CheckPicture before Encode, which relies on it.
 * Encode packs the pixels and passes the rows to Deflate, where a libpng error and a lack of
 * memory both end as false. The bytes then go to a temporary file that is renamed, or through
 * WriteInto to a new file in a SafeFolder. RecentPngs goes straight to WriteInto when a picture
 * returns.
 */
#include "host/screen/Png.h"

#include <png.h>

#include <algorithm>
#include <cerrno>
#include <csetjmp>
#include <cstdio>
#include <new>
#include <vector>

#include "host/files/ErrorReason.h"
#include "host/files/SafeFolder.h"

namespace beeldorama::host {
namespace {

// The order matters: positive sizes first, then the pixel count, so the search for the highest
// value has at least one pixel to look at.
std::optional<std::string> CheckPicture(const Picture& picture) {
  if (picture.Width <= 0 || picture.Height <= 0) return "het beeld is leeg";
  if (picture.Pixels.size() != static_cast<size_t>(picture.Width) * picture.Height)
    return "het beeld heeft niet width x height punten";
  if (picture.Palette.empty() || picture.Palette.size() > 256) return "het palet heeft geen 1 tot 256 kleuren";
  const uint8_t highest = *std::max_element(picture.Pixels.begin(), picture.Pixels.end());
  // With 16 colours a value of 15 passes and 16 is refused. PackRows masks nothing, so a larger
  // value would spill into the bits of the pixel to its left.
  if (highest >= picture.Palette.size()) return "een punt heeft een waarde buiten het palet";
  return std::nullopt;
}

// libpng reports an error by a long jump; the message is kept for the caller.
struct EncodeFailure {
  // Stays empty when libpng reported nothing; Encode then gives lack of memory as the reason.
  char Message[192] = {};
};

// libpng counts on this never returning. The text is copied before the jump, cut to 191 characters
// if need be, into a struct that Encode owns and can still read afterwards.
[[noreturn]] void OnPngError(png_structp png, png_const_charp message) {
  auto* failure = static_cast<EncodeFailure*>(png_get_error_ptr(png));
  std::snprintf(failure->Message, sizeof failure->Message, "%s", message);
  png_longjmp(png, 1);
}

void OnPngWarning(png_structp, png_const_charp) {}

// The file in memory; no exception crosses libpng, so a failure to grow is only marked.
struct EncodedFile {
  std::vector<uint8_t>& Bytes;
  bool OutOfMemory = false;
};

// After one failed growth the later chunks are dropped and libpng runs on to its normal end;
// Deflate then turns the mark into a failure.
void AppendToFile(png_structp png, png_bytep data, size_t length) {
  auto* file = static_cast<EncodedFile*>(png_get_io_ptr(png));
  try {
    if (!file->OutOfMemory) file->Bytes.insert(file->Bytes.end(), data, data + length);
  } catch (const std::bad_alloc&) {
    file->OutOfMemory = true;
  }
}

// libpng's own flush would take the io pointer for a FILE, and here it is an EncodedFile.
void FlushNothing(png_structp) {}

// The smallest bit depth that holds every palette index.
int BitDepth(size_t paletteSize) {
  // PNG has no depth of 3 for a palette, so 5 colours already take 4 bits, and 17 take 8.
  if (paletteSize <= 2) return 1;
  if (paletteSize <= 4) return 2;
  if (paletteSize <= 16) return 4;
  return 8;
}

// The values packed kDepth bits each, the leftmost pixel in the highest bits, every row starting
// on a byte, as PNG stores them.
template <int kDepth>
void PackRows(const Picture& picture, size_t rowBytes, uint8_t* out) {
  constexpr int kPerByte = 8 / kDepth;
  const size_t width = static_cast<size_t>(picture.Width);
  for (size_t y = 0; y < static_cast<size_t>(picture.Height); ++y, out += rowBytes) {
    const uint8_t* in = picture.Pixels.data() + y * width;
    size_t x = 0;
    // Whole bytes: at depth 4 the values 3 and 10 become 0x3A.
    for (size_t i = 0; x + kPerByte <= width; ++i, x += kPerByte) {
      unsigned byte = 0;
      for (int k = 0; k < kPerByte; ++k) byte = byte << kDepth | in[x + k];
      out[i] = static_cast<uint8_t>(byte);
    }
    // The pixels left over move up to the high bits, with zeros below. Five pixels at depth 2 fill
    // one byte and leave one pixel, shifted by 2 * (4 - 1) = 6 into the row's second byte.
    if (x < width) {
      unsigned byte = 0;
      for (size_t k = x; k < width; ++k) byte = byte << kDepth | in[k];
      out[rowBytes - 1] = static_cast<uint8_t>(byte << (kDepth * (kPerByte - static_cast<int>(width - x))));
    }
  }
}

std::vector<uint8_t> Packed(const Picture& picture, int depth, size_t rowBytes) {
  std::vector<uint8_t> packed(rowBytes * static_cast<size_t>(picture.Height));
  switch (depth) {
    case 1:
      PackRows<1>(picture, rowBytes, packed.data());
      break;
    case 2:
      PackRows<2>(picture, rowBytes, packed.data());
      break;
    case 4:
      PackRows<4>(picture, rowBytes, packed.data());
      break;
    default:
      PackRows<8>(picture, rowBytes, packed.data());
      break;
  }
  return packed;
}

struct PngLayout {
  png_uint_32 Width;
  png_uint_32 Height;
  int Depth;
  PngCompression Compression;
};

// libpng's part, apart: nothing with a destructor lives between the long jump's mark and its landing.
bool Deflate(const PngLayout& layout, const png_color* palette, int colours, png_bytepp rows, EncodedFile& file,
             EncodeFailure& failure) {
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &failure, OnPngError, OnPngWarning);
  if (png == nullptr) return false;
  png_infop info = png_create_info_struct(png);
  // The mark can be set once png exists, as the jump buffer belongs to it. A libpng error further
  // down lands here again with a nonzero value, so one branch frees the structs for either
  // failure.
  if (info == nullptr || setjmp(png_jmpbuf(png)) != 0) {
    png_destroy_write_struct(&png, &info);
    return false;
  }
  png_set_write_fn(png, &file, AppendToFile, FlushNothing);
  png_set_IHDR(png, info, layout.Width, layout.Height, layout.Depth, PNG_COLOR_TYPE_PALETTE, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_set_PLTE(png, info, palette, colours);
  if (layout.Compression == PngCompression::Fast) {
    png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
    png_set_compression_level(png, 1);
  } else {
    png_set_compression_level(png, 9);
  }
  png_write_info(png, info);
  png_write_image(png, rows);
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return !file.OutOfMemory;
}

std::optional<std::string> WriteAll(const std::vector<uint8_t>& bytes, std::FILE* file) {
  if (std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size()) return std::nullopt;
  return ErrorReason(errno);
}

std::optional<PngError> WriteInto(const std::vector<uint8_t>& bytes, const SafeFolder& folder,
                                  const std::string& name) {
  const auto write = [&](std::FILE* file) { return WriteAll(bytes, file); };
  if (std::optional<FileError> error = folder.WriteNew(name, write))
    return PngError{folder.Path() + "/" + error->Name, error->Reason, error->InTheWay};
  return std::nullopt;
}

}  // namespace

// The whole file: the palette, and the values as its indices packed to the palette's bit depth.
// Lossless either way; Fast deflates the rows unfiltered at zlib's fastest level, which costs these
// screens of flat areas little in size, Small at its best.
std::optional<std::string> Encode(const Picture& picture, PngCompression compression, std::vector<uint8_t>& file) {
  std::vector<png_color> palette;
  palette.reserve(picture.Palette.size());
  for (const Rgb& colour : picture.Palette) palette.push_back({colour.Red, colour.Green, colour.Blue});
  const PngLayout layout{static_cast<png_uint_32>(picture.Width), static_cast<png_uint_32>(picture.Height),
                         BitDepth(palette.size()), compression};
  // Rounded up to whole bytes: 5 pixels at depth 2 are 10 bits, and (10 + 7) / 8 gives 2 bytes.
  const size_t rowBytes = (static_cast<size_t>(picture.Width) * layout.Depth + 7) / 8;
  std::vector<uint8_t> packed = Packed(picture, layout.Depth, rowBytes);
  std::vector<png_bytep> rows(static_cast<size_t>(picture.Height));
  for (size_t row = 0; row < rows.size(); ++row) rows[row] = packed.data() + row * rowBytes;
  file.clear();
  EncodedFile output{file};
  EncodeFailure failure;
  if (!Deflate(layout, palette.data(), static_cast<int>(palette.size()), rows.data(), output, failure))
    return std::string("libpng: ") + (failure.Message[0] != 0 ? failure.Message : "te weinig geheugen");
  return std::nullopt;
}


std::optional<PngError> WritePng(const Picture& picture, const std::string& path, PngCompression compression) {
  if (std::optional<std::string> wrong = CheckPicture(picture)) return PngError{path, *wrong};
  std::vector<uint8_t> bytes;
  if (std::optional<std::string> failure = Encode(picture, compression, bytes)) return PngError{path, *failure};
  // Written beside the target and renamed, so a full disk or a vanished folder never leaves half
  // a picture behind.
  const std::string temporary = path + ".tmp";
  std::FILE* file = std::fopen(temporary.c_str(), "wb");
  if (file == nullptr) return PngError{path, ErrorReason(errno)};
  std::optional<std::string> failure = WriteAll(bytes, file);
  // fwrite may leave bytes in the stream's buffer, so a full disk can show up first at the flush
  // or the close. The file is closed whatever happened before, and the first failure is the one
  // reported.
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
  std::vector<uint8_t> bytes;
  if (std::optional<std::string> failure = Encode(picture, compression, bytes)) return PngError{path, *failure};
  return WriteInto(bytes, folder, name);
}

std::optional<PngError> RecentPngs::Write(Picture picture, const SafeFolder& folder, const std::string& name) {
  // The height follows from the width and the pixel count: 307200 pixels of width 640 make 480
  // rows. The name is not compared, as it does not go into the file.
  const auto same = [&](const Encoded& encoded) {
    return encoded.Source.Width == picture.Width && encoded.Source.Pixels == picture.Pixels &&
           encoded.Source.Palette == picture.Palette;
  };
  auto found = std::find_if(recent_.begin(), recent_.end(), same);
  if (found == recent_.end()) {
    if (std::optional<std::string> wrong = CheckPicture(picture)) return PngError{folder.Path() + "/" + name, *wrong};
    Encoded encoded{std::move(picture), {}};
    // The list changes after the check and the encoding have succeeded, so a failure leaves the
    // remembered files as they were.
    if (std::optional<std::string> failure = Encode(encoded.Source, PngCompression::Fast, encoded.File))
      return PngError{folder.Path() + "/" + name, *failure};
    if (recent_.size() == kRemembered) recent_.pop_back();
    found = recent_.insert(recent_.begin(), std::move(encoded));
  } else {
    // The match moves to the front and those before it shift back by one: [A, B] with B found
    // becomes [B, A]. So pop_back drops the one unused longest.
    std::rotate(recent_.begin(), found, found + 1);
    found = recent_.begin();
  }
  return WriteInto(found->File, folder, name);
}

}  // namespace beeldorama::host
