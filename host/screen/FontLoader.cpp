#include "host/screen/FontLoader.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <array>
#include <memory>
#include <string_view>
#include <vector>

#include "host/files/BoundedFile.h"
#include "host/screen/Cp437.h"
#include "host/screen/ShownValue.h"
#include "host/screen/TrueTypeCheck.h"
#include "pc/EmulatedPc.h"

namespace beeldorama::host {
namespace {

struct FontFile {
  pc::FontKind Kind;
  const char* Name;
  int Width;
  int Height;
  const char* Family;  // as the file names itself
};

// Each font has the dots of its adapter's ROM; drawn at that size, its outlines fall on whole dots.
constexpr FontFile kFontFiles[] = {
    { pc::FontKind::Cga8x8,  "Px_IBM_CGA.ttf", 8,  8,  "Px IBM CGA"},
    {pc::FontKind::Ega8x14, "Px_IBM_EGA8.ttf", 8, 14, "Px IBM EGA8"},
    {pc::FontKind::Vga8x16, "Px_IBM_VGA8.ttf", 8, 16, "Px IBM VGA8"},
    {pc::FontKind::Mda9x14,  "Px_IBM_MDA.ttf", 9, 14,  "Px IBM MDA"},
};

// The largest fonts-pc file is 72 KB; a file far larger is no font of it.
constexpr size_t kLargestFontFile = 128 * 1024;

class Library {
public:
  Library() { ok_ = FT_Init_FreeType(&library_) == 0; }
  ~Library() {
    if (ok_) FT_Done_FreeType(library_);
  }
  Library(const Library&) = delete;
  Library& operator=(const Library&) = delete;
  bool Ok() const { return ok_; }
  FT_Library Get() const { return library_; }

private:
  FT_Library library_ = nullptr;
  bool ok_ = false;
};

class Face {
public:
  Face(FT_Library library, std::span<const uint8_t> file) {
    ok_ = FT_New_Memory_Face(library, file.data(), static_cast<FT_Long>(file.size()), 0, &face_) == 0;
  }
  ~Face() {
    if (ok_) FT_Done_Face(face_);
  }
  Face(const Face&) = delete;
  Face& operator=(const Face&) = delete;
  bool Ok() const { return ok_; }
  FT_Face Get() const { return face_; }

private:
  FT_Face face_ = nullptr;
  bool ok_ = false;
};

const FontFile& FileOf(pc::FontKind kind) {
  return *std::find_if(std::begin(kFontFiles), std::end(kFontFiles),
                       [kind](const FontFile& file) { return file.Kind == kind; });
}

// Only the blanks of code page 437 have no dots.
bool IsBlank(int character) { return kCp437[character] == U' ' || kCp437[character] == U'\u00A0'; }

// Why one of the 256 characters would be drawn empty or not at all; nothing when each has an
// outline. Read unscaled and unrendered, so that all four fonts can be looked at on every start.
std::optional<std::string> MissingGlyph(FT_Face font) {
  for (int character = 0; character < 256; ++character) {
    if (IsBlank(character)) continue;
    const FT_UInt glyph = FT_Get_Char_Index(font, kCp437[character]);
    if (glyph == 0) return "teken " + std::to_string(character) + " is leeg";
    if (FT_Load_Glyph(font, glyph, FT_LOAD_NO_SCALE | FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP) != 0)
      return "teken " + std::to_string(character) + " is niet te tekenen";
    const FT_GlyphSlot slot = font->glyph;
    if (slot->format != FT_GLYPH_FORMAT_OUTLINE || slot->outline.n_points == 0)
      return "teken " + std::to_string(character) + " is leeg";
  }
  return std::nullopt;
}

// The path as an error line shows it.
std::string DamagedMessage(const std::string& shownPath, const std::string& why) {
  return "beeldorama: lettertype " + shownPath + " is beschadigd (" + why +
         "); installeer het Debian-pakket fonts-pc opnieuw";
}

// Why the font is not the one the adapter's file should hold: another family, another cell (the
// VGA's 8 x 16 in the CGA's place, say), or a character without its shape; nothing when it is.
std::optional<std::string> NotTheAdaptersFont(std::span<const uint8_t> file, const FontFile& fontFile) {
  Library library;
  if (!library.Ok()) return "FreeType start niet";
  Face face(library.Get(), file);
  if (!face.Ok()) return "geen bruikbaar lettertype";
  const FT_Face font = face.Get();
  // A character cell runs from the descender to the ascender, each as wide as the widest advance.
  const long cellUnits = static_cast<long>(font->ascender) - font->descender;
  if (cellUnits <= 0 || static_cast<long>(font->max_advance_width) * fontFile.Height != cellUnits * fontFile.Width)
    return "de tekens zijn niet " + std::to_string(fontFile.Width) + " x " + std::to_string(fontFile.Height) +
           " punten";
  if (font->family_name == nullptr || std::string_view(font->family_name) != fontFile.Family)
    return std::string("het is niet het lettertype \"") + fontFile.Family + "\"";
  return MissingGlyph(font);
}

}  // namespace

std::optional<pc::Font> RenderFont(std::span<const uint8_t> file, int width, int height, std::string& error) {
  Library library;
  if (!library.Ok()) {
    error = "FreeType start niet";
    return std::nullopt;
  }
  Face face(library.Get(), file);
  // The cell runs from the font's descender to its ascender, which need not be its em: the EGA
  // and MDA fonts have a 16-dot em over a 14-dot cell. Scaled so the cell is height dots, every
  // outline falls on whole dots and the baseline sits ascender dots below the top.
  const int cellUnits = face.Ok() ? face.Get()->ascender - face.Get()->descender : 0;
  const int emUnits = face.Ok() ? face.Get()->units_per_EM * height : 0;
  if (cellUnits <= 0 || emUnits % cellUnits != 0 ||
      FT_Set_Pixel_Sizes(face.Get(), 0, static_cast<FT_UInt>(emUnits / cellUnits)) != 0) {
    error = "geen bruikbaar lettertype";
    return std::nullopt;
  }
  pc::Font font;
  font.Width = static_cast<uint8_t>(width);
  font.Height = static_cast<uint8_t>(height);
  font.Rows.assign(256u * height, 0);
  const int ascender = face.Get()->ascender * height / cellUnits;

  for (int character = 0; character < 256; ++character) {
    // Code 0 is blank on the adapters; the table's space stands in for it.
    const FT_UInt glyph = FT_Get_Char_Index(face.Get(), kCp437[character]);
    if (glyph == 0) continue;
    if (FT_Load_Glyph(face.Get(), glyph, FT_LOAD_RENDER | FT_LOAD_TARGET_MONO | FT_LOAD_MONOCHROME) != 0) {
      error = "teken " + std::to_string(character) + " is niet te tekenen";
      return std::nullopt;
    }
    const FT_GlyphSlot slot = face.Get()->glyph;
    const FT_Bitmap& bitmap = slot->bitmap;
    if (bitmap.pixel_mode != FT_PIXEL_MODE_MONO) continue;
    for (unsigned row = 0; row < bitmap.rows; ++row) {
      const int y = ascender - slot->bitmap_top + static_cast<int>(row);
      if (y < 0 || y >= height) continue;
      const uint8_t* line = bitmap.buffer + static_cast<ptrdiff_t>(row) * bitmap.pitch;
      for (unsigned column = 0; column < bitmap.width; ++column) {
        const int x = slot->bitmap_left + static_cast<int>(column);
        if (x < 0 || x >= width) continue;
        if ((line[column >> 3] >> (7 - (column & 7))) & 1)
          font.Rows[character * height + y] |= static_cast<uint16_t>(1u << (width - 1 - x));
      }
    }
  }
  // Only the blanks of code page 437 have no dots; a file cut short draws the rest empty.
  for (int character = 0; character < 256; ++character) {
    const auto rows =
        std::span(font.Rows).subspan(static_cast<size_t>(character * height), static_cast<size_t>(height));
    if (!IsBlank(character) && std::all_of(rows.begin(), rows.end(), [](uint16_t row) { return row == 0; })) {
      error = "teken " + std::to_string(character) + " is leeg";
      return std::nullopt;
    }
  }
  return font;
}

std::optional<pc::FontSet> LoadAdapterFonts(std::string& error, const std::string& folder) {
  // The files are read and checked now, every character's outline included; their glyphs are
  // drawn when first shown.
  auto files = std::make_shared<std::array<std::vector<uint8_t>, std::size(kFontFiles)>>();
  for (const FontFile& fontFile : kFontFiles) {
    const std::string path = folder + "/" + fontFile.Name;
    const std::string shown = ShownPath(folder, fontFile.Name);
    BoundedFile file = ReadBoundedFile(path, kLargestFontFile);
    if (file.Result == BoundedFile::Outcome::Missing) {
      error = "beeldorama: lettertype " + shown + " ontbreekt; installeer het Debian-pakket fonts-pc";
      return std::nullopt;
    }
    if (file.Result == BoundedFile::Outcome::Unreadable) {
      error = "beeldorama: lettertype " + shown + " is niet te lezen (" + file.Why + ")";
      return std::nullopt;
    }
    std::optional<std::string> why;
    if (file.Result == BoundedFile::Outcome::Unfit) why = file.Why;
    if (!why) why = TrueTypeDamage(file.Bytes);
    if (!why) why = NotTheAdaptersFont(file.Bytes, fontFile);
    if (why) {
      error = DamagedMessage(shown, *why);
      return std::nullopt;
    }
    (*files)[static_cast<size_t>(&fontFile - kFontFiles)] = std::move(file.Bytes);
  }
  return pc::FontSet([files, folder](pc::FontKind kind) {
    const FontFile& fontFile = FileOf(kind);
    const std::vector<uint8_t>& bytes = (*files)[static_cast<size_t>(&fontFile - kFontFiles)];
    std::string why;
    std::optional<pc::Font> font = RenderFont(bytes, fontFile.Width, fontFile.Height, why);
    // Damage the table check cannot see ends the run as a missing font does at the start.
    if (!font) throw pc::MachineStopped{kFontDamagedStatus, DamagedMessage(ShownPath(folder, fontFile.Name), why)};
    return std::move(*font);
  });
}

}  // namespace beeldorama::host
