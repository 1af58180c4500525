// Character generators: the dot patterns of the 256 characters, as the adapters' ROMs hold them.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

#include "pc/Adapters.h"

namespace beeldorama::pc {

struct Font {
  uint8_t Width = 8;
  uint8_t Height = 8;
  // Height rows per character; bit (Width - 1 - x) of a row is the dot in column x.
  std::vector<uint16_t> Rows;

  bool Loaded() const { return Rows.size() == 256u * Height; }
  bool Dot(uint8_t character, int x, int y) const {
    return Loaded() && ((Rows[character * Height + y] >> (Width - 1 - x)) & 1u) != 0;
  }
};

// The four character generators, each drawn the first time it is asked for: a run pays only for
// the fonts it shows. Without a way to draw them all four are empty. One thread at a time.
class FontSet {
public:
  static constexpr size_t kKinds = 4;
  using Draw = std::function<Font(FontKind kind)>;
  FontSet() = default;
  explicit FontSet(Draw draw) : draw_(std::move(draw)) {}
  // Fonts drawn already, by FontKind.
  explicit FontSet(std::array<Font, kKinds> fonts) {
    for (size_t kind = 0; kind < kKinds; ++kind) fonts_[kind] = std::move(fonts[kind]);
  }

  const Font& Get(FontKind kind) const {
    std::optional<Font>& font = fonts_[static_cast<size_t>(kind)];
    if (!font) font = draw_ ? draw_(kind) : Font{};
    return *font;
  }
  bool Drawn(FontKind kind) const { return fonts_[static_cast<size_t>(kind)].has_value(); }

private:
  Draw draw_;
  mutable std::array<std::optional<Font>, kKinds> fonts_;  // by FontKind
};

}  // namespace beeldorama::pc
