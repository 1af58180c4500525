#include "host/screen/Picture.h"

#include <algorithm>

#include "host/screen/MonitorPalette.h"

namespace beeldorama::host {
namespace {

// The line characters C0h-DFh, whose eighth column a nine-dot cell repeats so that their lines
// meet the next cell's.
bool IsLineCharacter(uint8_t character) { return (character & 0xE0) == 0xC0; }

// The dots of one row of a character across its cell, the leftmost in the highest of cellWidth
// bits. An eight-dot font in a nine-dot cell gets the ninth column as the VGA's character
// generator makes it: the eighth again for the line characters, background for the rest. The
// MDA font is nine dots wide of itself. An underline fills the row of the font and is carried
// into the ninth column by the same rule.
uint16_t RowDots(const pc::Font& font, uint8_t character, int y, int cellWidth, bool underline) {
  if (!font.Loaded() || y >= font.Height) return 0;
  uint16_t dots = underline ? static_cast<uint16_t>((1u << font.Width) - 1) : font.Rows[character * font.Height + y];
  if (cellWidth == font.Width + 1)
    dots = static_cast<uint16_t>(dots << 1 | (IsLineCharacter(character) ? dots & 1 : 0));
  else if (cellWidth < font.Width)
    dots = static_cast<uint16_t>(dots >> (font.Width - cellWidth));
  return dots;
}

// The cursor rows in a cell, First..Last, wrapping past the cell's end when First > Last as the
// 6845 does.
struct CursorRows {
  int First;
  int Last;
  bool Covers(int y) const { return First <= Last ? y >= First && y <= Last : y >= First || y <= Last; }
};

// EGA, MCGA and VGA BIOSes take a shape set for the CGA's eight-line (or the MDA's fourteen-line)
// cell and fit it to their own cell: a short cursor keeps its height at the bottom (one line up
// in cells taller than 13 lines), a tall one runs to the bottom from its start or from the middle.
CursorRows FitCursor(const pc::AdapterModel& adapter, uint16_t shape, int cellHeight) {
  int first = shape >> 8 & 0x1F;
  int last = shape & 0x1F;
  const bool emulates = adapter.AnswersEgaQuery || adapter.DisplayCombination != DisplayCode::None;
  if (!emulates) return {first, last};
  const int bottom = cellHeight - 1;
  if (last < first) {
    if (last != 0) {
      first = last;
      last = bottom;
    }
  } else if (last > 3) {
    if (first + 2 < last) {
      if (first > 2) first = (bottom + 1) / 2;
      last = bottom;
    } else {
      first = bottom - (last - first);
      last = bottom;
      if (bottom > 12) {
        --first;
        --last;
      }
    }
  }
  return {first, last};
}

struct TextLayout {
  const pc::Font* Font;
  int CellWidth;  // dots of the character generator
  int CellHeight;
  int DotWidth;  // 2 in the 40-column modes, whose dots the adapters draw twice as wide
};

// The cells of eight and nine dots, nearly every text screen, with their width known to the compiler.
template <int kCellWidth>
void DrawDots(uint8_t* out, uint16_t dots, uint8_t foreground, uint8_t background) {
  for (int x = 0; x < kCellWidth; ++x) out[x] = (dots >> (kCellWidth - 1 - x) & 1) != 0 ? foreground : background;
}

void DrawCellRow(uint8_t* out, uint16_t dots, int cellWidth, int dotWidth, uint8_t foreground, uint8_t background) {
  if (dotWidth == 1 && cellWidth == 8) return DrawDots<8>(out, dots, foreground, background);
  if (dotWidth == 1 && cellWidth == 9) return DrawDots<9>(out, dots, foreground, background);
  if (dotWidth == 1) {
    for (int x = 0; x < cellWidth; ++x) out[x] = (dots >> (cellWidth - 1 - x) & 1) != 0 ? foreground : background;
    return;
  }
  for (int x = 0; x < cellWidth; ++x) {
    const uint8_t value = (dots >> (cellWidth - 1 - x) & 1) != 0 ? foreground : background;
    out[2 * x] = value;
    out[2 * x + 1] = value;
  }
}

void DrawText(const pc::EmulatedPc& pc, const TextLayout& layout, Picture& picture) {
  static const pc::Font kNoFont{};
  const pc::Font& font = layout.Font != nullptr ? *layout.Font : kNoFont;
  const pc::VideoGeometry& geometry = pc.Geometry();
  const bool mono = ShowsMonoText(pc);
  const int cellSpan = layout.CellWidth * layout.DotWidth;
  for (int row = 0; row < geometry.Rows; ++row) {
    for (int column = 0; column < geometry.Columns; ++column) {
      const CharacterCell cell = pc.Cell(row, column);
      const CellColours colours = TextCellColours(cell.Attribute, mono);
      uint8_t* origin =
          &picture.Pixels[static_cast<size_t>(row * layout.CellHeight) * picture.Width + column * cellSpan];
      for (int y = 0; y < layout.CellHeight; ++y) {
        const bool underline = colours.Underline && y == layout.CellHeight - 2;
        const uint16_t dots = RowDots(font, cell.Character, y, layout.CellWidth, underline);
        DrawCellRow(origin + static_cast<size_t>(y) * picture.Width, dots, layout.CellWidth, layout.DotWidth,
                    colours.Foreground, colours.Background);
      }
    }
  }
}

// The cursor in its visible phase, in the colour of its cell's characters; on a mono display at
// least normal video, which the cursor drives whatever the attribute.
void DrawCursor(const pc::EmulatedPc& pc, const TextLayout& layout, Picture& picture) {
  const pc::VideoGeometry& geometry = pc.Geometry();
  const int row = pc.CursorRow(), column = pc.CursorColumn();
  if (!pc.CursorVisible() || row >= geometry.Rows || column >= geometry.Columns) return;
  const bool mono = ShowsMonoText(pc);
  const uint8_t attribute = pc.Cell(row, column).Attribute;
  uint8_t colour = TextCellColours(attribute, mono).Foreground;
  if (mono && colour != kShadeIntense) colour = kShadeNormal;
  // The BIOS call that reads the shape only reads; the machine interface just does not say so.
  const uint16_t shape = const_cast<pc::EmulatedPc&>(pc).CursorShape();
  const CursorRows rows = FitCursor(pc.Adapter(), shape, layout.CellHeight);
  const int cellSpan = layout.CellWidth * layout.DotWidth;
  for (int y = 0; y < layout.CellHeight; ++y) {
    if (!rows.Covers(y)) continue;
    uint8_t* line =
        &picture.Pixels[static_cast<size_t>(row * layout.CellHeight + y) * picture.Width + column * cellSpan];
    std::fill(line, line + cellSpan, colour);
  }
}

}  // namespace

Picture MakePicture(const pc::EmulatedPc& pc, MonitorTint tint) {
  Picture picture;
  MakePicture(pc, tint, picture);
  return picture;
}

void MakePicture(const pc::EmulatedPc& pc, MonitorTint tint, Picture& picture) {
  picture.Palette = ScreenPalette(pc, tint);
  const pc::VideoGeometry& geometry = pc.Geometry();
  const pc::AdapterModel& adapter = pc.Adapter();
  picture.Name = std::string(adapter.Name) + "-";
  if (geometry.Graphics) {
    picture.Name += std::to_string(geometry.Width) + "x" + std::to_string(geometry.Height) + "x" +
                    std::to_string(geometry.MaxPixel + 1);
    picture.Width = geometry.Width;
    picture.Height = geometry.Height;
    picture.Pixels.assign(pc.Pixels().begin(), pc.Pixels().end());
    return;
  }
  picture.Name += "tekst";
  const TextLayout layout{pc.Fonts() != nullptr ? &pc.Fonts()->Get(adapter.TextFont) : nullptr, adapter.TextCellWidth,
                          adapter.TextCellHeight, geometry.Columns == 40 ? 2 : 1};
  picture.Width = geometry.Columns * layout.CellWidth * layout.DotWidth;
  picture.Height = geometry.Rows * layout.CellHeight;
  picture.Pixels.assign(static_cast<size_t>(picture.Width) * picture.Height, 0);
  DrawText(pc, layout, picture);
  DrawCursor(pc, layout, picture);
}

}  // namespace beeldorama::host
