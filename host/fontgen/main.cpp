// beeldorama_fontgen FONT-FOLDER OUTPUT.cpp: the fonts-pc files drawn into the source of
// kFontBitmaps, the very dots the native build draws at start.
#include <cstdio>
#include <fstream>

#include "host/fontgen/FontSource.h"
#include "host/screen/FontLoader.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "gebruik: beeldorama_fontgen LETTERTYPEMAP UITVOER.cpp\n");
    return 2;
  }
  std::string error;
  const std::optional<beeldorama::pc::FontSet> fonts = beeldorama::host::LoadAdapterFonts(error, argv[1]);
  if (!fonts) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return 2;
  }
  // Written beside its place and renamed, so a build never sees half a file.
  const std::string path = argv[2];
  const std::string part = path + ".part";
  {
    std::ofstream out(part, std::ios::binary | std::ios::trunc);
    out << beeldorama::fontgen::FontSource(*fonts);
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
