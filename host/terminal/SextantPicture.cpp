#include "host/terminal/SextantPicture.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <optional>

namespace beeldorama::host {
namespace {

constexpr int kBlocksAcross = 2;
constexpr int kMostBlocksDown = 3;
constexpr int kMostBlocks = kBlocksAcross * kMostBlocksDown;

void AppendUtf8(std::string& out, char32_t codePoint) {
  if (codePoint < 0x80) {
    out += static_cast<char>(codePoint);
    return;
  }
  if (codePoint < 0x800) {
    out += static_cast<char>(0xC0 | codePoint >> 6);
  } else if (codePoint < 0x10000) {
    out += static_cast<char>(0xE0 | codePoint >> 12);
    out += static_cast<char>(0x80 | (codePoint >> 6 & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | codePoint >> 18);
    out += static_cast<char>(0x80 | (codePoint >> 12 & 0x3F));
    out += static_cast<char>(0x80 | (codePoint >> 6 & 0x3F));
  }
  out += static_cast<char>(0x80 | (codePoint & 0x3F));
}

// By pattern: bit 0 the top left block, bit 1 the top right, on down to bit 5 the bottom right.
// The sextants run from U+1FB00 in pattern order, without the empty, full and half patterns that
// older blocks (space, U+2588, U+258C, U+2590) already have.
std::array<std::string, 1 << kMostBlocks> MakeSextants() {
  constexpr int kLeftHalf = 0b010101, kRightHalf = 0b101010, kFull = 0b111111;
  std::array<std::string, 1 << kMostBlocks> symbols;
  for (int pattern = 0; pattern <= kFull; ++pattern) {
    char32_t codePoint = 0x1FB00 + pattern - 1 - (pattern > kLeftHalf) - (pattern > kRightHalf);
    if (pattern == 0) codePoint = U' ';
    if (pattern == kLeftHalf) codePoint = U'\u258C';
    if (pattern == kRightHalf) codePoint = U'\u2590';
    if (pattern == kFull) codePoint = U'\u2588';
    AppendUtf8(symbols[pattern], codePoint);
  }
  return symbols;
}

// By pattern as above, two rows of two: the quadrants and halves of U+2580 to U+259F.
std::array<std::string, 1 << kMostBlocks> MakeQuadrants() {
  constexpr char32_t kQuadrants[16] = {U' ',      U'\u2598', U'\u259D', U'\u2580', U'\u2596', U'\u258C',
                                       U'\u259E', U'\u259B', U'\u2597', U'\u259A', U'\u2590', U'\u259C',
                                       U'\u2584', U'\u2599', U'\u259F', U'\u2588'};
  std::array<std::string, 1 << kMostBlocks> symbols;
  for (int pattern = 0; pattern < 16; ++pattern) AppendUtf8(symbols[pattern], kQuadrants[pattern]);
  return symbols;
}

int Distance(Rgb a, Rgb b) {
  const int red = a.Red - b.Red, green = a.Green - b.Green, blue = a.Blue - b.Blue;
  return red * red + green * green + blue * blue;
}

// Whether every pixel of the rectangle has the value of its first: eight pixels a load where the
// rows allow it, as most cells of a screen are one flat colour.
bool Flat(const Picture& picture, int left, int top, int right, int bottom) {
  const uint8_t first = picture.Pixels[static_cast<size_t>(top) * picture.Width + left];
  const int width = right - left;
  if (width <= 8 && left + 8 <= picture.Width) {
    const uint64_t mask = width == 8 ? ~uint64_t{0} : (uint64_t{1} << (8 * width)) - 1;
    const uint64_t pattern = first * 0x0101010101010101ull & mask;
    for (int y = top; y < bottom; ++y) {
      uint64_t pixels;
      std::memcpy(&pixels, &picture.Pixels[static_cast<size_t>(y) * picture.Width + left], sizeof pixels);
      if ((pixels & mask) != pattern) return false;
    }
    return true;
  }
  for (int y = top; y < bottom; ++y) {
    const uint8_t* line = &picture.Pixels[static_cast<size_t>(y) * picture.Width];
    for (int x = left; x < right; ++x)
      if (line[x] != first) return false;
  }
  return true;
}

// The pixel value most of the rectangle has; the first met wins a tie.
uint8_t MostCommon(const Picture& picture, int left, int top, int right, int bottom) {
  if (Flat(picture, left, top, right, bottom)) return picture.Pixels[static_cast<size_t>(top) * picture.Width + left];
  uint8_t values[64];
  uint8_t counts[64];
  int kinds = 0;
  for (int y = top; y < bottom; ++y) {
    const uint8_t* line = &picture.Pixels[static_cast<size_t>(y) * picture.Width];
    for (int x = left; x < right; ++x) {
      int kind = 0;
      while (kind < kinds && values[kind] != line[x]) ++kind;
      if (kind == kinds) {
        if (kinds == static_cast<int>(sizeof values)) continue;
        values[kinds] = line[x];
        counts[kinds++] = 0;
      }
      if (counts[kind] < 255) ++counts[kind];
    }
  }
  int best = 0;
  for (int kind = 1; kind < kinds; ++kind)
    if (counts[kind] > counts[best]) best = kind;
  return values[best];
}

uint8_t MostCommonBlock(const uint8_t* blocks, int blocksInCell) {
  if (std::all_of(blocks, blocks + blocksInCell, [&](uint8_t value) { return value == blocks[0]; })) return blocks[0];
  int bestCount = 0;
  uint8_t best = blocks[0];
  for (int block = 0; block < blocksInCell; ++block) {
    const uint8_t value = blocks[block];
    const int count = static_cast<int>(std::count(blocks, blocks + blocksInCell, value));
    if (count > bestCount) bestCount = count, best = value;
  }
  return best;
}

// Where block `index` of `count` starts, in pixels of `length`.
int Edge(int index, int count, int length) { return static_cast<int>(static_cast<int64_t>(index) * length / count); }

// The pixels of each of `count` blocks along `length`: from first to last, each at least one.
struct Span {
  int First, End;
};
std::vector<Span> BlockSpans(int count, int length) {
  std::vector<Span> spans(static_cast<size_t>(count));
  for (int index = 0; index < count; ++index) {
    const int first = Edge(index, count, length);
    // A picture smaller than the blocks: each block at least one pixel.
    spans[static_cast<size_t>(index)] = {first, std::min(std::max(first + 1, Edge(index + 1, count, length)), length)};
  }
  return spans;
}

}  // namespace

std::vector<std::string> SextantRows(const Picture& picture, int columns, int rows, ColourDepth depth,
                                     BlockSymbols symbols) {
  static const std::array<std::string, 1 << kMostBlocks> kSextants = MakeSextants();
  static const std::array<std::string, 1 << kMostBlocks> kQuadrants = MakeQuadrants();
  const bool sextants = symbols == BlockSymbols::Sextants;
  const auto& symbolOf = sextants ? kSextants : kQuadrants;
  const int cellBlocksDown = sextants ? 3 : 2;
  const int cellBlocks = kBlocksAcross * cellBlocksDown;
  std::vector<std::string> lines(static_cast<size_t>(rows));
  if (picture.Width <= 0 || picture.Height <= 0) return lines;
  const std::vector<Span> across = BlockSpans(columns * kBlocksAcross, picture.Width);
  const std::vector<Span> down = BlockSpans(rows * cellBlocksDown, picture.Height);
  for (int row = 0; row < rows; ++row) {
    std::string& line = lines[static_cast<size_t>(row)];
    line = "\x1b[0m";
    std::optional<Rgb> shownFore, shownBack;
    for (int column = 0; column < columns; ++column) {
      uint8_t blocks[kMostBlocks];
      const Span& cellAcross = across[static_cast<size_t>(column * kBlocksAcross)];
      const Span& cellDown = down[static_cast<size_t>(row * cellBlocksDown)];
      const int cellRight = across[static_cast<size_t>(column * kBlocksAcross + kBlocksAcross - 1)].End;
      const int cellBottom = down[static_cast<size_t>(row * cellBlocksDown + cellBlocksDown - 1)].End;
      // Every block lies in the cell's rectangle: a cell of one colour is that colour in each.
      const bool flat = Flat(picture, cellAcross.First, cellDown.First, cellRight, cellBottom);
      for (int block = 0; block < cellBlocks && flat; ++block)
        blocks[block] = picture.Pixels[static_cast<size_t>(cellDown.First) * picture.Width + cellAcross.First];
      for (int block = 0; block < cellBlocks && !flat; ++block) {
        const Span& x = across[static_cast<size_t>(column * kBlocksAcross + block % kBlocksAcross)];
        const Span& y = down[static_cast<size_t>(row * cellBlocksDown + block / kBlocksAcross)];
        blocks[block] = MostCommon(picture, x.First, y.First, x.End, y.End);
      }
      // The cell's background is the value of most blocks, its ink the next.
      const uint8_t back = MostCommonBlock(blocks, cellBlocks);
      std::optional<uint8_t> ink;
      for (int block = 0; block < cellBlocks; ++block)
        if (blocks[block] != back && !ink) ink = blocks[block];
      int pattern = 0;
      if (ink) {
        const Rgb inkColour = picture.Palette[*ink], backColour = picture.Palette[back];
        for (int block = 0; block < cellBlocks; ++block) {
          const Rgb colour = picture.Palette[blocks[block]];
          if (blocks[block] == *ink ||
              (blocks[block] != back && Distance(colour, inkColour) < Distance(colour, backColour)))
            pattern |= 1 << block;
        }
      }
      const Rgb backColour = picture.Palette[back];
      std::string parameters;
      if (shownBack != backColour) {
        AppendColourParameters(parameters, backColour, true, depth);
        shownBack = backColour;
      }
      if (pattern != 0 && shownFore != picture.Palette[*ink]) {
        if (!parameters.empty()) parameters += ';';
        AppendColourParameters(parameters, picture.Palette[*ink], false, depth);
        shownFore = picture.Palette[*ink];
      }
      if (!parameters.empty()) {
        line += "\x1b[";
        line += parameters;
        line += 'm';
      }
      line += symbolOf[static_cast<size_t>(pattern)];
    }
    line += "\x1b[0m";
  }
  return lines;
}

}  // namespace beeldorama::host
