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

std::optional<std::string> FontHeader(const pc::Font& font, const std::string& name, const std::string& section) {
  // The first eight columns only: a ninth is the MDA's own, blank or, for C0h-DFh, the eighth again.
  const unsigned extra = font.Width - 8u;
  if (extra > 1) return std::nullopt;
  for (size_t i = 0; i < font.Rows.size() && extra == 1; ++i) {
    const size_t character = i / font.Height;
    const unsigned ninth = character >= 0xC0 && character <= 0xDF ? font.Rows[i] >> 1 & 1 : 0;
    if ((font.Rows[i] & 1u) != ninth) return std::nullopt;
  }
  const std::string height = std::to_string(font.Height);
  std::string text =
      "// Drawn from fonts-pc (CC BY-SA 4.0) by beeldorama_fontgen; do not edit.\n"
      "#pragma once\n\n#include <stdint.h>\n\n";
  text += "inline constexpr uint8_t " + name + "Width = " + std::to_string(font.Width) + ";\n";
  text += "inline constexpr uint8_t " + name + "Height = " + height + ";\n";
  text += "inline const uint8_t " + name + "[256 * " + height + "]";
  if (!section.empty()) text += " __attribute__((section(\"" + section + "\")))";
  text += " = {";
  for (size_t i = 0; i < font.Rows.size(); ++i) {
    char number[16];
    std::snprintf(number, sizeof number, "%s0x%02X,", i % font.Height == 0 ? "\n   " : "",
                  static_cast<unsigned>(font.Rows[i] >> extra));
    text += number;
  }
  return text + "\n};\n";
}

}  // namespace beeldorama::fontgen
