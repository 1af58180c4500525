// The drawing operations of the display service: logical window, lines and flood fills.
#include "platform/DisplayService.h"

namespace beeldorama {
namespace {

constexpr double kLargestCoordinate = 32767.0;

// Rounds half to even; |value| stays within the 16-bit range, so int32 holds the result.
int32_t RoundHalfEven(double value) {
  int32_t whole = static_cast<int32_t>(value);
  if (static_cast<double>(whole) > value) --whole;  // floor, also for negative values
  const double fraction = value - static_cast<double>(whole);
  if (fraction > 0.5) return whole + 1;
  if (fraction < 0.5) return whole;
  return (whole % 2 == 0) ? whole : whole + 1;
}

bool IsFinite(double value) { return value == value && value - value == 0.0; }

int32_t Absolute(int32_t value) { return value < 0 ? -value : value; }

}  // namespace

void DisplayService::SetFillStackCapacity(int16_t runs) {
  fillStackCapacity_ = runs < 1 ? 1 : (runs > kFillStackRuns ? kFillStackRuns : runs);
}

void DisplayService::SetLogicalWindow(LogicalPoint corner1, LogicalPoint corner2) {
  if (!mode_->Graphics || corner1.X == corner2.X || corner1.Y == corner2.Y) {
    failures_.Report("SetLogicalWindow", kRefused);
    return;
  }
  const float xMin = corner1.X < corner2.X ? corner1.X : corner2.X;
  const float xMax = corner1.X < corner2.X ? corner2.X : corner1.X;
  const float yMin = corner1.Y < corner2.Y ? corner1.Y : corner2.Y;
  const float yMax = corner1.Y < corner2.Y ? corner2.Y : corner1.Y;
  // Stored in single precision, as the runtime's window does; the mapping relies on it.
  const float scaleX = static_cast<float>(mode_->Width - 1) / (xMax - xMin);
  const float scaleY = static_cast<float>(mode_->Height - 1) / (yMax - yMin);
  if (!IsFinite(scaleX) || !IsFinite(scaleY) || !IsFinite(xMax - xMin) || !IsFinite(yMax - yMin)) {
    failures_.Report("SetLogicalWindow", kArithmeticFault);
    return;
  }
  window_.Active = true;
  window_.XMin = xMin;
  window_.YMin = yMin;
  window_.ScaleX = scaleX;
  window_.ScaleY = scaleY;
}

bool DisplayService::MapPoint(LogicalPoint point, PixelPoint& pixel) const {
  double x = point.X;
  double y = point.Y;
  if (window_.Active) {
    x = (x - static_cast<double>(window_.XMin)) * static_cast<double>(window_.ScaleX);
    y = static_cast<double>(mode_->Height - 1) -
        (y - static_cast<double>(window_.YMin)) * static_cast<double>(window_.ScaleY);
  }
  if (!IsFinite(x) || !IsFinite(y) || x > kLargestCoordinate || x < -kLargestCoordinate - 1.0 ||
      y > kLargestCoordinate || y < -kLargestCoordinate - 1.0)
    return false;
  pixel.X = RoundHalfEven(x);
  pixel.Y = RoundHalfEven(y);
  return true;
}

uint8_t DisplayService::PixelColour(int16_t colour) const {
  const uint8_t reduced = static_cast<uint8_t>(colour & ColourMask());
  if (HasTwoBitPixels(*mode_, display_.Ega64k) && reduced >= 4) return 3;
  return reduced;
}

void DisplayService::DrawLine(LogicalPoint from, LogicalPoint to) {
  if (!mode_->Graphics) {
    failures_.Report("DrawLine", kRefused);
    return;
  }
  PixelPoint start{}, end{};
  if (!MapPoint(from, start) || !MapPoint(to, end)) {
    failures_.Report("DrawLine", kArithmeticFault);
    return;
  }
  PlotLine(start, end, PixelColour(drawingColour_));
}

void DisplayService::PlotLine(PixelPoint from, PixelPoint to, uint8_t colour) {
  if (from.X > to.X) {
    const PixelPoint swap = from;
    from = to;
    to = swap;
  }
  const int32_t deltaX = to.X - from.X;
  const int32_t deltaY = Absolute(to.Y - from.Y);
  const int32_t stepY = to.Y >= from.Y ? 1 : -1;
  const bool xMajor = deltaX >= deltaY;
  const int32_t major = xMajor ? deltaX : deltaY;
  const int32_t minor = xMajor ? deltaY : deltaX;
  const int32_t width = mode_->Width;
  const int32_t height = mode_->Height;

  int32_t x = from.X;
  int32_t y = from.Y;
  int32_t error = 2 * minor - major;
  // Pixels off the screen are left out: the line is cut at the edges. A flatter line's pixels on
  // one row go out as one run.
  int32_t runStart = x;
  for (int32_t step = 0;; ++step) {
    if (!xMajor && x >= 0 && x < width && y >= 0 && y < height)
      machine_.WritePixel(static_cast<uint16_t>(x), static_cast<uint16_t>(y), colour);
    const bool last = step == major;
    const bool rowEnds = xMajor && (last || error >= 0);
    if (rowEnds && y >= 0 && y < height) {
      const int32_t first = runStart < 0 ? 0 : runStart;
      const int32_t end = x >= width ? width - 1 : x;
      if (first <= end)
        machine_.FillPixelRun(static_cast<uint16_t>(y), static_cast<uint16_t>(first), static_cast<uint16_t>(end),
                              colour);
    }
    if (last) break;
    if (error >= 0) {
      if (xMajor)
        y += stepY;
      else
        ++x;
      error += 2 * minor - 2 * major;
    } else {
      error += 2 * minor;
    }
    if (xMajor)
      ++x;
    else
      y += stepY;
    if (rowEnds) runStart = x;
  }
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

bool Blocked(const uint8_t* row, int32_t x) { return (row[x >> 3] & (0x80u >> (x & 7))) != 0; }

// The run of free pixels through x, from its first to its last: whole bytes at a time where they
// are free, as most of a fill's rows are.
int32_t FreeLeft(const uint8_t* row, int32_t x) {
  while (x > 0) {
    if ((x & 7) == 0 && x >= 8 && row[(x >> 3) - 1] == 0) {
      x -= 8;
    } else if (!Blocked(row, x - 1)) {
      --x;
    } else {
      break;
    }
  }
  return x;
}

int32_t FreeRight(const uint8_t* row, int32_t x, int32_t width) {
  while (x + 1 < width) {
    if (((x + 1) & 7) == 0 && x + 8 < width && row[(x + 1) >> 3] == 0) {
      x += 8;
    } else if (!Blocked(row, x + 1)) {
      ++x;
    } else {
      break;
    }
  }
  return x;
}

}  // namespace

uint8_t* DisplayService::BlockedRow(int32_t y, uint8_t border) {
  const int32_t bytes = (mode_->Width + 7) >> 3;
  uint8_t* row = blocked_ + y * bytes;
  const uint8_t bit = static_cast<uint8_t>(1u << (y & 7));
  if ((rowRead_[y >> 3] & bit) == 0) {
    machine_.MatchPixelRow(static_cast<uint16_t>(y), border, row);
    rowRead_[y >> 3] = static_cast<uint8_t>(rowRead_[y >> 3] | bit);
  }
  return row;
}

void DisplayService::PaintRun(int32_t y, int32_t left, int32_t right, uint8_t fill, uint8_t border) {
  machine_.FillPixelRun(static_cast<uint16_t>(y), static_cast<uint16_t>(left), static_cast<uint16_t>(right), fill);
  uint8_t* row = BlockedRow(y, border);
  for (int32_t x = left; x <= right;) {
    if ((x & 7) == 0 && x + 7 <= right) {
      row[x >> 3] = 0xFF;
      x += 8;
    } else {
      row[x >> 3] = static_cast<uint8_t>(row[x >> 3] | (0x80u >> (x & 7)));
      ++x;
    }
  }
}

void DisplayService::PlotFill(PixelPoint seed, uint8_t fill, uint8_t border) {
  const int32_t width = mode_->Width;
  const int32_t height = mode_->Height;
  if (machine_.ReadPixel(static_cast<uint16_t>(seed.X), static_cast<uint16_t>(seed.Y)) == border) return;

  int32_t top = seed.Y;
  int32_t bottom = seed.Y;
  int16_t pending = 0;
  bool full = false;

  const uint8_t* seedRow = BlockedRow(seed.Y, border);
  const int32_t left = FreeLeft(seedRow, seed.X);
  const int32_t right = FreeRight(seedRow, seed.X, width);
  PaintRun(seed.Y, left, right, fill, border);
  fillStack_[pending++] = {static_cast<int16_t>(seed.Y), static_cast<int16_t>(left), static_cast<int16_t>(right)};

  while (pending > 0 && !full) {
    const PendingRun run = fillStack_[--pending];
    for (int32_t rowStep = -1; rowStep <= 1 && !full; rowStep += 2) {
      const int32_t y = run.Y + rowStep;
      if (y < 0 || y >= height) continue;
      if (y < top) top = y;
      if (y > bottom) bottom = y;
      const uint8_t* row = BlockedRow(y, border);
      for (int32_t x = run.Left; x <= run.Right && !full; ++x) {
        // Whole blocked bytes are passed over at once.
        if ((x & 7) == 0 && x + 7 <= run.Right && row[x >> 3] == 0xFF) {
          x += 7;
          continue;
        }
        if (Blocked(row, x)) continue;
        const int32_t runLeft = FreeLeft(row, x);
        const int32_t runRight = FreeRight(row, x, width);
        PaintRun(y, runLeft, runRight, fill, border);
        if (pending >= fillStackCapacity_) {
          full = true;
        } else {
          fillStack_[pending++] = {static_cast<int16_t>(y), static_cast<int16_t>(runLeft),
                                   static_cast<int16_t>(runRight)};
        }
        x = runRight;
      }
    }
  }

  // The next fill reads its rows afresh.
  for (int32_t y = top; y <= bottom; ++y) rowRead_[y >> 3] = static_cast<uint8_t>(rowRead_[y >> 3] & ~(1u << (y & 7)));
  if (full) failures_.Report("FloodFill", kFillStackFull);
}

}  // namespace beeldorama
