// A PC text screen as terminal text: each cell a code page 437 character in its colours, the grid
// centred, cells one or two terminal columns wide. Sends only what changed since the last frame.
#pragma once

#include <array>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "host/screen/Picture.h"
#include "host/terminal/TerminalColours.h"
#include "host/terminal/TerminalSize.h"
#include "platform/Machine.h"

namespace beeldorama::host {

// How a cell with one attribute looks.
struct CellLook {
  Rgb Foreground;
  Rgb Background;
  bool Underline = false;
  bool Blink = false;
};
using LookTable = std::array<CellLook, 256>;

struct TextScreen {
  int Columns;
  int Rows;
  int CellWidth;                              // terminal columns a cell takes: 2 in the 40-column modes
  std::span<const CharacterCell> Cells;       // row by row
  std::optional<std::pair<int, int>> Cursor;  // row and column from 0, when shown
};

class TextRenderer {
public:
  TextRenderer(const LookTable& looks, ColourDepth depth);

  // Appends what brings the terminal from the last frame to this one.
  void Render(const TextScreen& screen, TerminalSize size, std::string& out);
  // The next frame is drawn whole: the terminal was cleared, resized or shown something else.
  void Invalidate() { drawn_.reset(); }

private:
  struct Layout {
    int Columns, Rows, CellWidth, Left, Top;
    TerminalSize Size;
    friend bool operator==(const Layout&, const Layout&) = default;
  };
  struct Drawn {
    Layout Frame;
    bool Notice;  // the terminal was too small: the notice is shown, not the grid
    std::vector<CharacterCell> Cells;
    std::optional<std::pair<int, int>> Cursor;
  };
  void AppendCell(CharacterCell cell, int cellWidth, std::string& out);

  // Per attribute: its SGR sequence, and which attributes look the same.
  std::array<std::string, 256> sgr_;
  std::array<uint8_t, 256> lookClass_{};
  std::array<std::string, 256> glyphs_;
  std::optional<Drawn> drawn_;
  ColourDepth depth_;
  int currentClass_ = -1;
};

}  // namespace beeldorama::host
