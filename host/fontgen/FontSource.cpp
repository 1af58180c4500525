#include "host/fontgen/FontSource.h"

#include <cstdio>

namespace beeldorama::fontgen {

std::string FontSource(const pc::FontSet& fonts) {
  std::string source =
      "// Drawn from fonts-pc (CC BY-SA 4.0) by beeldorama_fontgen; do not edit.\n"
      "#include \"host/fontgen/FontBitmaps.h\"\n\nnamespace beeldorama::fontgen {\nnamespace {\n\n";
  for (size_t kind = 0; kind < pc::FontSet::kKinds; ++kind) {
    const pc::Font& font = fonts.Get(static_cast<pc::FontKind>(kind));
    source += "const uint16_t kRows" + std::to_string(kind) + "[] = {";
    for (size_t i = 0; i < font.Rows.size(); ++i) {
      char number[16];
      std::snprintf(number, sizeof number, "%s0x%X,", i % font.Height == 0 ? "\n   " : "", font.Rows[i]);
      source += number;
    }
    source += "\n};\n\n";
  }
  source += "}  // namespace\n\nconst FontBitmap kFontBitmaps[4] = {\n";
  for (size_t kind = 0; kind < pc::FontSet::kKinds; ++kind) {
    const pc::Font& font = fonts.Get(static_cast<pc::FontKind>(kind));
    source += "    {" + std::to_string(font.Width) + ", " + std::to_string(font.Height) + ", kRows" +
              std::to_string(kind) + "},\n";
  }
  source += "};\n\n}  // namespace beeldorama::fontgen\n";
  return source;
}

}  // namespace beeldorama::fontgen
