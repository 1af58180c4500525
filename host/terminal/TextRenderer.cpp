/*
 * Turns a PC character grid into escape sequences and UTF-8, sending the cells that differ from
 * the frame before. The constructor prepares one colour sequence per attribute and one glyph per
 * code. Render then picks a centred grid or a notice, and AppendCell writes the single cells.
 * drawn_ and currentClass_ mirror what the terminal holds, so the output must reach it complete
 * and in order, and Invalidate must be called once something else has changed the screen.
 */
#include "host/terminal/TextRenderer.h"

#include <algorithm>
#include <charconv>

#include "host/screen/Cp437.h"

namespace beeldorama::host {
namespace {

void AppendNumber(std::string& out, int value) {
  // The longest int, a minus sign and ten digits, fits in 12 characters. to_chars writes no
  // terminating zero, hence the append up to its end pointer.
  char digits[12];
  out.append(digits, std::to_chars(digits, digits + sizeof digits, value).ptr);
}

// Rows and columns from 0.
void AppendMove(std::string& out, int row, int column) {
  out += "\x1b[";
  // The terminal counts from 1, so row 0, column 0 becomes ESC [ 1 ; 1 H.
  AppendNumber(out, row + 1);
  out += ';';
  AppendNumber(out, column + 1);
  out += 'H';
}

// What fills the right half of a cell drawn two terminal columns wide: shades and blocks go on,
// lines with an arm to the right carry it over, as the ninth dot of a wide cell does.
char32_t RightHalf(uint8_t code) {
  constexpr char32_t kSingle = 0x2500;  // ─
  constexpr char32_t kDouble = 0x2550;  // ═
  switch (code) {
    case 0xB0:
    case 0xB1:
    case 0xB2:
    case 0xDB:
    case 0xDC:
    case 0xDF:
      return kCp437[code];
    case 0xDE:  // ▐: the right terminal column is the right half
      return 0x2588;
    // The arm to the right decides, not the upright: 0xC7 (╟) has a double upright but goes on as
    // a single line.
    case 0xC0:
    case 0xC1:
    case 0xC2:
    case 0xC3:
    case 0xC4:
    case 0xC5:
    case 0xC7:
    case 0xD0:
    case 0xD2:
    case 0xD3:
    case 0xD6:
    case 0xD7:
    case 0xDA:
      return kSingle;
    case 0xC6:
    case 0xC8:
    case 0xC9:
    case 0xCA:
    case 0xCB:
    case 0xCC:
    case 0xCD:
    case 0xCE:
    case 0xCF:
    case 0xD1:
    case 0xD4:
    case 0xD5:
    case 0xD8:
      return kDouble;
    default:
      return U' ';
  }
}

// The left half of a wide cell: the right-half block moves over, ▌ fills its column.
char32_t LeftHalf(uint8_t code) {
  if (code == 0xDD) return 0x2588;
  if (code == 0xDE) return U' ';
  return kCp437[code];
}

std::string Utf8(char32_t codePoint) {
  std::string text;
  AppendUtf8(text, codePoint);
  return text;
}

// Codes 0 and 255 are blanks, as in the snapshots' text.
char32_t Glyph(uint8_t code) { return code == 0xFF ? U' ' : kCp437[code]; }

// Instead of a grid that does not fit.
std::string TooSmallNotice(int columnsNeeded, int rowsNeeded, TerminalSize size) {
  return "De terminal is te klein: " + std::to_string(columnsNeeded) + " x " + std::to_string(rowsNeeded) +
         " tekens nodig, nu " + std::to_string(size.Columns) + " x " + std::to_string(size.Rows) + ".";
}

}  // namespace

TextRenderer::TextRenderer(const LookTable& looks, ColourDepth depth) : depth_(depth) {
  int classes = 0;
  for (size_t attribute = 0; attribute < 256; ++attribute) {
    const CellLook& look = looks[attribute];
    // The leading 0 resets everything, so a sequence does not depend on the cell drawn before it
    // and ends that cell's underline or blink.
    std::string sequence = "\x1b[0;";
    if (look.Underline) sequence += "4;";
    if (look.Blink) sequence += "5;";
    AppendColourParameters(sequence, look.Foreground, false, depth);
    sequence += ';';
    AppendColourParameters(sequence, look.Background, true, depth);
    sequence += 'm';
    // Searches the sequences made so far; attributes that look alike share a class. There are at
    // most 256 classes, so the highest number, 255, still fits a byte.
    const auto same = std::find(sgr_.begin(), sgr_.begin() + static_cast<long>(attribute), sequence);
    lookClass_[attribute] = same == sgr_.begin() + static_cast<long>(attribute)
                                ? static_cast<uint8_t>(classes++)
                                : lookClass_[static_cast<size_t>(same - sgr_.begin())];
    sgr_[attribute] = std::move(sequence);
  }
  for (size_t code = 0; code < 256; ++code) glyphs_[code] = Utf8(Glyph(static_cast<uint8_t>(code)));
}

void TextRenderer::AppendCell(CharacterCell cell, int cellWidth, std::string& out) {
  // A currentClass_ of -1 equals no class, so the first cell after a reset sends its colours.
  if (lookClass_[cell.Attribute] != currentClass_) {
    out += sgr_[cell.Attribute];
    currentClass_ = lookClass_[cell.Attribute];
  }
  if (cellWidth == 1) {
    out += glyphs_[cell.Character];
    return;
  }
  // Two characters go out, so the terminal's cursor ends at the next cell, as Render counts on.
  // Code 0xDE gives a blank and a full block.
  AppendUtf8(out, cell.Character == 0xFF ? U' ' : LeftHalf(cell.Character));
  AppendUtf8(out, RightHalf(cell.Character));
}

void TextRenderer::Render(const TextScreen& screen, TerminalSize size, std::string& out) {
  const int cellWidth = screen.CellWidth;
  const int width = screen.Columns * cellWidth;

  if (size.Columns < width || size.Rows < screen.Rows) {
    const Layout frame{screen.Columns, screen.Rows, cellWidth, 0, 0, size};
    // The frame holds the terminal's size, so the notice is sent again after a resize but not for
    // each frame.
    if (drawn_ && drawn_->Notice && drawn_->Frame == frame) return;
    std::string notice = TooSmallNotice(width, screen.Rows, size);
    // The notice is plain ASCII, so cutting it by bytes cuts it by columns.
    notice.resize(std::min<size_t>(notice.size(), static_cast<size_t>(size.Columns)));
    out += "\x1b[0m\x1b[2J\x1b[?25l";
    AppendMove(out, size.Rows / 2, std::max(0, (size.Columns - static_cast<int>(notice.size())) / 2));
    out += notice;
    // The colours were reset outside AppendCell, so the class it remembers no longer holds.
    currentClass_ = -1;
    drawn_ = Drawn{frame, true, {}, std::nullopt};
    return;
  }

  const Layout frame{
      screen.Columns, screen.Rows, cellWidth, (size.Columns - width) / 2, (size.Rows - screen.Rows) / 2, size};
  const bool whole = !drawn_ || drawn_->Notice || !(drawn_->Frame == frame);
  if (whole) {
    AppendBlackScreen(out, size, depth_);
    currentClass_ = -1;
    drawn_ = Drawn{frame, false, std::vector<CharacterCell>(screen.Cells.size()), std::nullopt};
  }

  bool drewAny = false;
  for (int row = 0; row < screen.Rows; ++row) {
    int nextColumn = -1;  // where the terminal's cursor stands after the last cell sent
    for (int column = 0; column < screen.Columns; ++column) {
      const size_t index = static_cast<size_t>(row * screen.Columns + column);
      const CharacterCell cell = screen.Cells[index];
      if (!whole && drawn_->Cells[index] == cell) continue;
      // A run of changed cells needs one move, as the cursor advances by itself. Each row starts
      // at -1, so nothing relies on the terminal wrapping lines.
      if (nextColumn != column) AppendMove(out, frame.Top + row, frame.Left + column * cellWidth);
      AppendCell(cell, cellWidth, out);
      drawn_->Cells[index] = cell;
      nextColumn = column + 1;
      drewAny = true;
    }
  }

  if (screen.Cursor) {
    // Sending cells moved the terminal's cursor, so it is put back even when the PC's cursor
    // stayed where it was.
    if (whole || drewAny || drawn_->Cursor != screen.Cursor) {
      AppendMove(out, frame.Top + screen.Cursor->first, frame.Left + screen.Cursor->second * cellWidth);
      if (whole || !drawn_->Cursor) out += "\x1b[?25h";
    }
  } else if (whole || drawn_->Cursor) {
    out += "\x1b[?25l";
  }
  drawn_->Cursor = screen.Cursor;
}

}  // namespace beeldorama::host
