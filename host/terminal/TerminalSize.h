// The size of a terminal in character cells, and in pixels where the terminal reports them.
#pragma once

namespace beeldorama::host {

struct TerminalSize {
  int Columns = 80;
  int Rows = 24;
  int PixelWidth = 0;  // 0: not reported
  int PixelHeight = 0;
  friend bool operator==(const TerminalSize&, const TerminalSize&) = default;
};

}  // namespace beeldorama::host
