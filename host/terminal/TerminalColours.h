// Colours as a terminal shows them: 24-bit, the 256-colour palette, or the 16 ANSI colours.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "host/screen/Picture.h"
#include "host/terminal/TerminalSize.h"

namespace beeldorama::host {

enum class ColourDepth { Ansi16, Indexed256, Direct };

// COLORTERM=truecolor or 24bit: 24-bit; else 256 colours where terminfo or the type's name says
// so; else 16.
ColourDepth ChooseColourDepth(std::string_view colorTerm, std::string_view terminalType, int terminfoColours);

// The nearest of the sixteen PC colours, by number (0 black ... 15 white).
int NearestPcColour(Rgb colour);
// The nearest colour of the 6 x 6 x 6 cube and the grey ramp of the 256-colour palette (16-255).
int Nearest256(Rgb colour);

// Appends the SGR parameters (no "ESC [" and no "m") that set the colour as text or background.
void AppendColourParameters(std::string& out, Rgb colour, bool background, ColourDepth depth);

// Cells of the terminal, from left and top, columns across and rows down.
struct CellArea {
  int Left = 0, Top = 0, Columns = 0, Rows = 0;
};

// Every cell of the terminal black, not only the screen's box, whatever the terminal's own
// background and whether or not it erases in the current colour; the attributes plain after.
// The cells of `drawn`, which the caller writes over straight after, get no blanks.
void AppendBlackScreen(std::string& out, TerminalSize size, ColourDepth depth, CellArea drawn = {});

}  // namespace beeldorama::host
