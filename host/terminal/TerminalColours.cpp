#include "host/terminal/TerminalColours.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdlib>

#include "host/screen/MonitorPalette.h"

namespace beeldorama::host {
namespace {

// The PC numbers its colours blue, green, red; ANSI red, green, blue.
constexpr std::array<int, 8> kAnsiOfPc = {0, 4, 2, 6, 1, 5, 3, 7};

constexpr std::array<int, 6> kCubeLevels = {0, 95, 135, 175, 215, 255};

int Distance(Rgb a, Rgb b) {
  const int red = a.Red - b.Red, green = a.Green - b.Green, blue = a.Blue - b.Blue;
  return red * red + green * green + blue * blue;
}

int NearestCubeStep(int value) {
  int best = 0;
  for (int step = 1; step < 6; ++step)
    if (std::abs(kCubeLevels[step] - value) < std::abs(kCubeLevels[best] - value)) best = step;
  return best;
}

void AppendNumber(std::string& out, int value) {
  char digits[8];
  const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
  out.append(digits, end);
}

bool Contains(std::string_view text, std::string_view part) { return text.find(part) != std::string_view::npos; }

}  // namespace

ColourDepth ChooseColourDepth(std::string_view colorTerm, std::string_view terminalType, int terminfoColours) {
  if (colorTerm == "truecolor" || colorTerm == "24bit") return ColourDepth::Direct;
  if (terminfoColours >= 256 || Contains(terminalType, "256color")) return ColourDepth::Indexed256;
  return ColourDepth::Ansi16;
}

// The sixteen ANSI colours stand for the PC's.
int NearestPcColour(Rgb colour) {
  int best = 0;
  for (int number = 1; number < 16; ++number)
    if (Distance(colour, kPcColours[number]) < Distance(colour, kPcColours[best])) best = number;
  return best;
}

int Nearest256(Rgb colour) {
  const int red = NearestCubeStep(colour.Red), green = NearestCubeStep(colour.Green),
            blue = NearestCubeStep(colour.Blue);
  const Rgb cube{static_cast<uint8_t>(kCubeLevels[red]), static_cast<uint8_t>(kCubeLevels[green]),
                 static_cast<uint8_t>(kCubeLevels[blue])};
  // The grey ramp runs from 8 to 238 in steps of 10.
  const int average = (colour.Red + colour.Green + colour.Blue) / 3;
  const int greyStep = std::clamp((average - 3) / 10, 0, 23);
  const uint8_t greyLevel = static_cast<uint8_t>(8 + 10 * greyStep);
  const Rgb grey{greyLevel, greyLevel, greyLevel};
  if (Distance(colour, grey) < Distance(colour, cube)) return 232 + greyStep;
  return 16 + 36 * red + 6 * green + blue;
}

void AppendColourParameters(std::string& out, Rgb colour, bool background, ColourDepth depth) {
  switch (depth) {
    case ColourDepth::Direct:
      out += background ? "48;2;" : "38;2;";
      AppendNumber(out, colour.Red);
      out += ';';
      AppendNumber(out, colour.Green);
      out += ';';
      AppendNumber(out, colour.Blue);
      return;
    case ColourDepth::Indexed256:
      out += background ? "48;5;" : "38;5;";
      AppendNumber(out, Nearest256(colour));
      return;
    case ColourDepth::Ansi16: {
      const int number = NearestPcColour(colour);
      const int base = (background ? 40 : 30) + (number >= 8 ? 60 : 0);
      AppendNumber(out, base + kAnsiOfPc[number & 7]);
      return;
    }
  }
}

void AppendBlackScreen(std::string& out, TerminalSize size, ColourDepth depth, CellArea drawn) {
  out += "\x1b[0;";
  AppendColourParameters(out, Rgb{0, 0, 0}, true, depth);
  out += "m\x1b[2J";
  // Spaces as well: a terminal without erasing in the background colour erases to its own.
  const int columns = std::max(0, size.Columns);
  const auto blanks = [&](int row, int column, int count) {
    if (count <= 0) return;
    out += "\x1b[";
    AppendNumber(out, row);
    if (column > 1) {
      out += ';';
      AppendNumber(out, column);
    }
    out += 'H';
    out.append(static_cast<size_t>(count), ' ');
  };
  for (int row = 0; row < size.Rows; ++row) {
    if (row < drawn.Top || row >= drawn.Top + drawn.Rows || drawn.Columns <= 0) {
      blanks(row + 1, 1, columns);
      continue;
    }
    blanks(row + 1, 1, std::min(drawn.Left, columns));
    const int right = drawn.Left + drawn.Columns;
    blanks(row + 1, right + 1, columns - right);
  }
  out += "\x1b[0m";
}

}  // namespace beeldorama::host
