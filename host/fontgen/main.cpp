// The fonts-pc files drawn into C++ source, the very dots the native build draws at start:
//   beeldorama_fontgen FONT-FOLDER OUTPUT.cpp                    the set, as kFontBitmaps
//   beeldorama_fontgen FONT-FOLDER OUTPUT.h KIND NAME [SECTION]  one font (cga, ega, vga, mda)
#include <cstdio>
#include <fstream>
#include <string_view>

#include "host/fontgen/FontSource.h"
#include "host/screen/FontLoader.h"

namespace {

constexpr std::string_view kKindNames[beeldorama::pc::FontSet::kKinds] = {"cga", "ega", "vga", "mda"};

int Usage() {
  std::fprintf(stderr,
               "gebruik: beeldorama_fontgen LETTERTYPEMAP UITVOER.cpp\n"
               "         beeldorama_fontgen LETTERTYPEMAP UITVOER.h cga|ega|vga|mda NAAM [SECTIE]\n");
  return 2;
}

// Written beside its place and renamed, so a build never sees half a file.
int WriteWhole(const std::string& path, const std::string& text) {
  const std::string part = path + ".part";
  {
    std::ofstream out(part, std::ios::binary | std::ios::trunc);
    out << text;
    if (!out.flush()) {
      std::fprintf(stderr, "beeldorama_fontgen: kan %s niet schrijven\n", part.c_str());
      return 2;
    }
  }
  if (std::rename(part.c_str(), path.c_str()) != 0) {
    std::fprintf(stderr, "beeldorama_fontgen: kan %s niet schrijven\n", path.c_str());
    return 2;
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3 && argc != 5 && argc != 6) return Usage();
  std::string error;
  const std::optional<beeldorama::pc::FontSet> fonts = beeldorama::host::LoadAdapterFonts(error, argv[1]);
  if (!fonts) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return 2;
  }
  if (argc == 3) return WriteWhole(argv[2], beeldorama::fontgen::FontSource(*fonts));
  for (size_t kind = 0; kind < beeldorama::pc::FontSet::kKinds; ++kind) {
    if (kKindNames[kind] != argv[3]) continue;
    const beeldorama::pc::Font& font = fonts->Get(static_cast<beeldorama::pc::FontKind>(kind));
    const std::optional<std::string> header =
        beeldorama::fontgen::FontHeader(font, argv[4], argc == 6 ? argv[5] : "");
    if (!header) {
      std::fprintf(stderr, "beeldorama_fontgen: de negende kolom van %s is niet die van de MDA\n", argv[3]);
      return 2;
    }
    return WriteWhole(argv[2], *header);
  }
  return Usage();
}
