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

std::string FontHeader(const pc::Font& font, const std::string& name, const std::string& section) {
  const std::string height = std::to_string(font.Height);
  std::string text =
      "// Drawn from fonts-pc (CC BY-SA 4.0) by beeldorama_fontgen; do not edit.\n"
      "#pragma once\n\n#include <stdint.h>\n\n";
  text += "inline constexpr uint8_t " + name + "Width = " + std::to_string(font.Width) + ";\n";
  text += "inline constexpr uint8_t " + name + "Height = " + height + ";\n";
  text += "inline const uint16_t " + name + "[256 * " + height + "]";
  if (!section.empty()) text += " __attribute__((section(\"" + section + "\")))";
  text += " = {";
  for (size_t i = 0; i < font.Rows.size(); ++i) {
    char number[16];
    std::snprintf(number, sizeof number, "%s0x%03X,", i % font.Height == 0 ? "\n   " : "", font.Rows[i]);
    text += number;
  }
  return text + "\n};\n";
}

}  // namespace beeldorama::fontgen
