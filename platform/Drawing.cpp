// The flood fill of the display service, and the colour the drawing operations put on the screen.
#include "platform/DisplayService.h"

namespace beeldorama {

void DisplayService::SetFillStackCapacity(int16_t runs) {
  fillStackCapacity_ = runs < 1 ? 1 : (runs > kFillStackRuns ? kFillStackRuns : runs);
}

uint8_t DisplayService::PixelColour(int16_t colour) const {
  const uint8_t reduced = static_cast<uint8_t>(colour & ColourMask());
  if (HasTwoBitPixels(*mode_, display_.Ega64k) && reduced >= 4) return 3;
  return reduced;
}

void DisplayService::FloodFill(LogicalPoint seed, int16_t fillColour, int16_t borderColour) {
  if (!mode_->Graphics) {
    failures_.Report("FloodFill", kRefused);
    return;
  }
  PixelPoint pixel{};
  if (!MapPoint(seed, pixel)) {
    failures_.Report("FloodFill", kArithmeticFault);
    return;
  }
  if (pixel.X < 0 || pixel.X >= mode_->Width || pixel.Y < 0 || pixel.Y >= mode_->Height) return;
  PlotFill(pixel, PixelColour(fillColour), PixelColour(borderColour));
}

namespace {

// Pixel x of a row of the fill's bitmap is bit 7 - x % 8 of byte x / 8, as the matches are.
// Where the first set bit of a non-zero byte lies, counted from bit 7; and the last.
int16_t FirstSet(uint8_t bits) { return static_cast<int16_t>(__builtin_clz(bits) - 24); }
int16_t LastSet(uint8_t bits) { return static_cast<int16_t>(7 - __builtin_ctz(bits)); }

// The first free pixel from x to last, or last + 1 when there is none: a byte at a time.
int16_t NextFree(const uint8_t* row, int16_t x, int16_t last) {
  while (x <= last) {
    const uint8_t free = static_cast<uint8_t>(~row[x >> 3] & (0xFFu >> (x & 7)));
    if (free != 0) {
      x = static_cast<int16_t>((x & ~7) + FirstSet(free));
      return x <= last ? x : static_cast<int16_t>(last + 1);
    }
    x = static_cast<int16_t>((x | 7) + 1);
  }
  return static_cast<int16_t>(last + 1);
}

// The run of free pixels through the free pixel x, from its first to its last.
int16_t FreeLeft(const uint8_t* row, int16_t x) {
  for (int16_t at = static_cast<int16_t>(x - 1); at >= 0; at = static_cast<int16_t>((at & ~7) - 1)) {
    const uint8_t blocked = static_cast<uint8_t>(row[at >> 3] & (0xFF00u >> ((at & 7) + 1)));
    if (blocked != 0) return static_cast<int16_t>((at & ~7) + LastSet(blocked) + 1);
  }
  return 0;
}

int16_t FreeRight(const uint8_t* row, int16_t x, int16_t width) {
  for (int16_t at = static_cast<int16_t>(x + 1); at < width; at = static_cast<int16_t>((at | 7) + 1)) {
    const uint8_t blocked = static_cast<uint8_t>(row[at >> 3] & (0xFFu >> (at & 7)));
    if (blocked != 0) {
      const int16_t end = static_cast<int16_t>((at & ~7) + FirstSet(blocked));
      return static_cast<int16_t>((end < width ? end : width) - 1);
    }
  }
  return static_cast<int16_t>(width - 1);
}

void MarkRun(uint8_t* row, int16_t left, int16_t right) {
  const int16_t first = static_cast<int16_t>(left >> 3);
  const int16_t last = static_cast<int16_t>(right >> 3);
  const uint8_t firstMask = static_cast<uint8_t>(0xFFu >> (left & 7));
  const uint8_t lastMask = static_cast<uint8_t>(0xFF00u >> ((right & 7) + 1));
  if (first == last) {
    row[first] = static_cast<uint8_t>(row[first] | (firstMask & lastMask));
    return;
  }
  row[first] = static_cast<uint8_t>(row[first] | firstMask);
  for (int16_t i = static_cast<int16_t>(first + 1); i < last; ++i) row[i] = 0xFF;
  row[last] = static_cast<uint8_t>(row[last] | lastMask);
}

}  // namespace

uint8_t* DisplayService::BlockedRow(int16_t y, uint8_t border) {
  const int16_t bytes = static_cast<int16_t>((mode_->Width + 7) >> 3);
  uint8_t* row = blocked_ + y * bytes;
  const uint8_t bit = static_cast<uint8_t>(1u << (y & 7));
  if ((rowRead_[y >> 3] & bit) == 0) {
    machine_.MatchPixelRow(static_cast<uint16_t>(y), border, row);
    rowRead_[y >> 3] = static_cast<uint8_t>(rowRead_[y >> 3] | bit);
  }
  return row;
}

void DisplayService::PaintRun(int16_t y, uint8_t* row, int16_t left, int16_t right, uint8_t fill) {
  machine_.FillPixelRun(static_cast<uint16_t>(y), static_cast<uint16_t>(left), static_cast<uint16_t>(right), fill);
  MarkRun(row, left, right);
}

void DisplayService::PlotFill(PixelPoint seed, uint8_t fill, uint8_t border) {
  const int16_t width = static_cast<int16_t>(mode_->Width);
  const int16_t height = static_cast<int16_t>(mode_->Height);
  if (machine_.ReadPixel(static_cast<uint16_t>(seed.X), static_cast<uint16_t>(seed.Y)) == border) return;

  const int16_t seedY = static_cast<int16_t>(seed.Y);
  int16_t top = seedY;
  int16_t bottom = seedY;
  int16_t pending = 0;
  bool full = false;

  uint8_t* seedRow = BlockedRow(seedY, border);
  const int16_t left = FreeLeft(seedRow, static_cast<int16_t>(seed.X));
  const int16_t right = FreeRight(seedRow, static_cast<int16_t>(seed.X), width);
  PaintRun(seedY, seedRow, left, right, fill);
  fillStack_[pending++] = {seedY, left, right};

  FillRows rows{
      blocked_, rowRead_, reinterpret_cast<int16_t*>(fillStack_), pending, fillStackCapacity_, top, bottom, fill,
      border,   false};
  if (machine_.RunFill(rows)) {
    pending = rows.Pending;
    top = rows.Top;
    bottom = rows.Bottom;
    full = rows.Full;
  }
  while (pending > 0 && !full) {
    const PendingRun run = fillStack_[--pending];
    for (int16_t rowStep = -1; rowStep <= 1 && !full; rowStep = static_cast<int16_t>(rowStep + 2)) {
      const int16_t y = static_cast<int16_t>(run.Y + rowStep);
      if (y < 0 || y >= height) continue;
      if (y < top) top = y;
      if (y > bottom) bottom = y;
      uint8_t* row = BlockedRow(y, border);
      for (int16_t x = NextFree(row, run.Left, run.Right); x <= run.Right && !full;
           x = NextFree(row, static_cast<int16_t>(x + 1), run.Right)) {
        const int16_t runLeft = FreeLeft(row, x);
        const int16_t runRight = FreeRight(row, x, width);
        PaintRun(y, row, runLeft, runRight, fill);
        if (pending >= fillStackCapacity_)
          full = true;
        else
          fillStack_[pending++] = {y, runLeft, runRight};
        x = runRight;
      }
    }
  }

  // The next fill reads its rows afresh. Only rows top..bottom were read, so their whole bytes
  // can be cleared.
  __builtin_memset(rowRead_ + (top >> 3), 0, static_cast<size_t>((bottom >> 3) - (top >> 3) + 1));
  if (full) failures_.Report("FloodFill", kFillStackFull);
}

}  // namespace beeldorama
