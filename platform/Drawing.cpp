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
    y = static_cast<double>(mode_->Height - 1) - (y - static_cast<double>(window_.YMin)) * static_cast<double>(window_.ScaleY);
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
  // Pixels off the screen are left out: the line is cut at the edges.
  for (int32_t step = 0;; ++step) {
    if (x >= 0 && x < width && y >= 0 && y < height)
      machine_.WritePixel(static_cast<uint16_t>(x), static_cast<uint16_t>(y), colour);
    if (step == major) break;
    if (error >= 0) {
      if (xMajor) y += stepY;
      else ++x;
      error += 2 * minor - 2 * major;
    } else {
      error += 2 * minor;
    }
    if (xMajor) ++x;
    else y += stepY;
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

bool DisplayService::Fillable(int32_t x, int32_t y, uint8_t border) {
  const int32_t index = y * mode_->Width + x;
  if ((filled_[index >> 3] & (1u << (index & 7))) != 0) return false;
  return machine_.ReadPixel(static_cast<uint16_t>(x), static_cast<uint16_t>(y)) != border;
}

void DisplayService::PaintRun(int32_t y, int32_t left, int32_t right, uint8_t fill) {
  machine_.FillPixelRun(static_cast<uint16_t>(y), static_cast<uint16_t>(left), static_cast<uint16_t>(right), fill);
  for (int32_t index = y * mode_->Width + left, last = y * mode_->Width + right; index <= last; ++index)
    filled_[index >> 3] = static_cast<uint8_t>(filled_[index >> 3] | (1u << (index & 7)));
}

void DisplayService::PlotFill(PixelPoint seed, uint8_t fill, uint8_t border) {
  const int32_t width = mode_->Width;
  const int32_t height = mode_->Height;
  if (machine_.ReadPixel(static_cast<uint16_t>(seed.X), static_cast<uint16_t>(seed.Y)) == border) return;

  int32_t top = seed.Y;
  int32_t bottom = seed.Y;
  int16_t pending = 0;
  bool full = false;

  int32_t left = seed.X;
  int32_t right = seed.X;
  while (left > 0 && Fillable(left - 1, seed.Y, border)) --left;
  while (right + 1 < width && Fillable(right + 1, seed.Y, border)) ++right;
  PaintRun(seed.Y, left, right, fill);
  fillStack_[pending++] = {static_cast<int16_t>(seed.Y), static_cast<int16_t>(left), static_cast<int16_t>(right)};

  while (pending > 0 && !full) {
    const PendingRun run = fillStack_[--pending];
    for (int32_t rowStep = -1; rowStep <= 1 && !full; rowStep += 2) {
      const int32_t y = run.Y + rowStep;
      if (y < 0 || y >= height) continue;
      for (int32_t x = run.Left; x <= run.Right && !full; ++x) {
        if (!Fillable(x, y, border)) continue;
        int32_t runLeft = x;
        int32_t runRight = x;
        while (runLeft > 0 && Fillable(runLeft - 1, y, border)) --runLeft;
        while (runRight + 1 < width && Fillable(runRight + 1, y, border)) ++runRight;
        PaintRun(y, runLeft, runRight, fill);
        if (y < top) top = y;
        if (y > bottom) bottom = y;
        if (pending >= fillStackCapacity_) {
          full = true;
        } else {
          fillStack_[pending++] = {static_cast<int16_t>(y), static_cast<int16_t>(runLeft), static_cast<int16_t>(runRight)};
        }
        x = runRight;
      }
    }
  }

  // Forget this fill's pixels, row by row, for the next one.
  for (int32_t index = (top * width) >> 3, last = ((bottom + 1) * width - 1) >> 3; index <= last; ++index)
    filled_[index] = 0;
  if (full) failures_.Report("FloodFill", kFillStackFull);
}

}  // namespace beeldorama
