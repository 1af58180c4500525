/*
 * Decodes a palette PNG from memory with libpng. The file is read whole and its signature checked,
 * then ReadHeader and ReadRows drive libpng, which draws its bytes from a Source through
 * ReadBytes. The same Source carries errors out: OnError stores the message and jumps back into
 * the function at work, which returns false. ReadHeader has to come first, since its sizes shape
 * the buffer that ReadRows fills.
 */
#include "tests/harness/PngReader.h"

#include <png.h>

#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>

namespace beeldorama::testing {
namespace {

// libpng reports errors by a long jump back to setjmp. The functions that call setjmp hold only
// plain data, so the jump skips no destructor.
struct Source {
  // Borrowed from the byte vector in ReadPalettePng, which outlives the libpng calls.
  const uint8_t* Data;
  size_t Size;
  size_t Offset;
  char Error[200];
};

void ReadBytes(png_structp png, png_bytep out, png_size_t count) {
  auto* source = static_cast<Source*>(png_get_io_ptr(png));
  // Offset never passes Size, so the subtraction cannot wrap: at 10 of 12 bytes, a request for 4
  // is refused because only 2 are left.
  if (count > source->Size - source->Offset) png_error(png, "the file ends early");
  std::memcpy(out, source->Data + source->Offset, count);
  source->Offset += count;
}

void OnError(png_structp png, png_const_charp message) {
  auto* source = static_cast<Source*>(png_get_error_ptr(png));
  std::snprintf(source->Error, sizeof source->Error, "%s", message);
  // libpng requires that an error handler does not return to it.
  png_longjmp(png, 1);
}

void OnWarning(png_structp, png_const_charp) {}

struct Header {
  png_uint_32 Width, Height;
  int BitDepth, ColourType;
  // Points into libpng's own storage, so the colours must be copied before the read struct is
  // destroyed.
  png_colorp Palette;
  int PaletteSize;
};

bool ReadHeader(png_structp png, png_infop info, Header* header) {
  if (setjmp(png_jmpbuf(png))) return false;
  png_read_info(png, info);
  png_get_IHDR(png, info, &header->Width, &header->Height, &header->BitDepth, &header->ColourType, nullptr, nullptr,
               nullptr);
  if (header->ColourType != PNG_COLOR_TYPE_PALETTE) png_error(png, "not a palette image");
  if (png_get_PLTE(png, info, &header->Palette, &header->PaletteSize) == 0) png_error(png, "no palette");
  // One byte an index, whatever the bit depth.
  png_set_packing(png);
  // Makes the row size follow the unpacking asked for above; a row then takes Width bytes.
  png_read_update_info(png, info);
  return true;
}

bool ReadRows(png_structp png, png_infop info, png_bytepp rows) {
  // Set anew here, because the jump point from ReadHeader died when that function returned.
  if (setjmp(png_jmpbuf(png))) return false;
  png_read_image(png, rows);
  // Reads on to the end chunk, so a file cut off after its pixels fails too.
  png_read_end(png, info);
  return true;
}

}  // namespace

std::optional<PalettePng> ReadPalettePng(const std::filesystem::path& path, std::string& error) {
  std::ifstream stream(path, std::ios::binary);
  const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(stream)), std::istreambuf_iterator<char>());
  if (bytes.size() < 8 || png_sig_cmp(bytes.data(), 0, 8) != 0) {
    error = path.string() + ": not a PNG file";
    return std::nullopt;
  }
  Source source{bytes.data(), bytes.size(), 0, {}};
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &source, OnError, OnWarning);
  png_infop info = png != nullptr ? png_create_info_struct(png) : nullptr;
  // A null png leaves info null as well, so one test covers both failures.
  if (info == nullptr) {
    png_destroy_read_struct(&png, nullptr, nullptr);
    error = "libpng does not start";
    return std::nullopt;
  }
  png_set_read_fn(png, &source, ReadBytes);

  std::optional<PalettePng> image;
  Header header{};
  if (ReadHeader(png, info, &header)) {
    image.emplace();
    image->Width = static_cast<int>(header.Width);
    image->Height = static_cast<int>(header.Height);
    image->BitDepth = header.BitDepth;
    for (int i = 0; i < header.PaletteSize; ++i)
      image->Palette.push_back({header.Palette[i].red, header.Palette[i].green, header.Palette[i].blue});
    image->Indices.resize(static_cast<size_t>(header.Width) * header.Height);
    std::vector<png_bytep> rows(header.Height);
    // At a width of 320, row 2 starts at index 640.
    for (png_uint_32 y = 0; y < header.Height; ++y) rows[y] = &image->Indices[static_cast<size_t>(y) * header.Width];
    if (!ReadRows(png, info, rows.data())) image.reset();
  }
  png_destroy_read_struct(&png, &info, nullptr);
  if (!image) error = path.string() + ": " + source.Error;
  return image;
}

}  // namespace beeldorama::testing
