#include "host/screen/ScreenText.h"

#include "host/screen/Cp437.h"

namespace beeldorama::host {
namespace {

// From U+2000 on, code page 437 has only symbols: arrows, lines, blocks, the card suits. A
// screen reader would name each, one by one.
constexpr char32_t kFirstSymbol = 0x2000;
// Code page 437's no-break space.
constexpr char32_t kNoBreakSpace = 0x00A0;

}  // namespace

std::string ReadableScreenText(const std::vector<CharacterCell>& cells, int columns, int rows) {
  std::string text;
  for (int row = 0; row < rows; ++row) {
    std::string line;
    bool gap = false;
    for (int column = 0; column < columns; ++column) {
      const size_t index = static_cast<size_t>(row) * static_cast<size_t>(columns) + static_cast<size_t>(column);
      if (index >= cells.size()) break;
      const char32_t shown = kCp437[cells[index].Character];
      if (shown == U' ' || shown == kNoBreakSpace || shown >= kFirstSymbol) {
        gap = true;
        continue;
      }
      if (gap && !line.empty()) line += ' ';
      gap = false;
      AppendUtf8(line, shown);
    }
    if (line.empty()) continue;
    if (!text.empty()) text += '\n';
    text += line;
  }
  return text;
}

}  // namespace beeldorama::host
