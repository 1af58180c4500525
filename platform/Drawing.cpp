// The drawing operations of the display service: logical window, lines and flood fills.
#include "platform/DisplayService.h"
#include "platform/LineWalk.h"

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

// Whole-numbered points, as the test pattern has, are mapped in integers: the same result as in
// doubles (their product and difference are exact there too), without the software floating
// point that costs a 386SX thousands of cycles a point.
enum class Exactly : uint8_t { Mapped, Outside, NotWhole };

// A whole number below 2^24 in magnitude.
bool WholeNumber(float value, int32_t& whole) {
  const uint32_t bits = __builtin_bit_cast(uint32_t, value);
  const int16_t exponent = static_cast<int16_t>(static_cast<int16_t>(bits >> 23 & 0xFF) - 127);
  const uint32_t mantissa = bits & 0x7FFFFF;
  if (exponent == -127 && mantissa == 0) {
    whole = 0;
    return true;
  }
  if (exponent < 0 || exponent > 23) return false;
  const uint32_t significand = mantissa | 0x800000;
  if ((significand & ((1u << (23 - exponent)) - 1)) != 0) return false;
  const auto magnitude = static_cast<int32_t>(significand >> (23 - exponent));
  whole = (bits >> 31) != 0 ? -magnitude : magnitude;
  return true;
}

// A positive scale as significand / 2^shift, with the shift small enough for 64-bit sums.
bool ScaleParts(float scale, int64_t& significand, int16_t& shift) {
  const uint32_t bits = __builtin_bit_cast(uint32_t, scale);
  const auto exponent = static_cast<int16_t>(bits >> 23 & 0xFF);
  if ((bits >> 31) != 0 || exponent == 0 || exponent == 0xFF) return false;
  significand = static_cast<int64_t>((bits & 0x7FFFFF) | 0x800000);
  shift = static_cast<int16_t>(150 - exponent);
  return shift > 0 && shift <= 40;
}

// value / 2^shift rounded half to even, where it lies within the 16-bit range.
bool RoundFixed(int64_t value, int16_t shift, int32_t& rounded) {
  if (value > (int64_t{32767} << shift) || value < (int64_t{-32768} << shift)) return false;
  const int64_t whole = value >> shift;
  const int64_t fraction = value - (whole << shift);
  const int64_t half = int64_t{1} << (shift - 1);
  rounded = static_cast<int32_t>(whole + (fraction > half || (fraction == half && (whole & 1) != 0) ? 1 : 0));
  return true;
}

Exactly MapWholePoint(LogicalPoint point, bool window, float xMin, float yMin, float scaleX, float scaleY,
                      int32_t bottom, int32_t& x, int32_t& y) {
  int32_t pointX = 0, pointY = 0;
  if (!WholeNumber(point.X, pointX) || !WholeNumber(point.Y, pointY)) return Exactly::NotWhole;
  if (!window) {
    x = pointX;
    y = pointY;
    return x > 32767 || x < -32768 || y > 32767 || y < -32768 ? Exactly::Outside : Exactly::Mapped;
  }
  int32_t minX = 0, minY = 0;
  int64_t significandX = 0, significandY = 0;
  int16_t shiftX = 0, shiftY = 0;
  if (!WholeNumber(xMin, minX) || !WholeNumber(yMin, minY) || !ScaleParts(scaleX, significandX, shiftX) ||
      !ScaleParts(scaleY, significandY, shiftY))
    return Exactly::NotWhole;
  const int64_t fixedX = (int64_t{pointX} - minX) * significandX;
  const int64_t fixedY = (int64_t{bottom} << shiftY) - (int64_t{pointY} - minY) * significandY;
  return RoundFixed(fixedX, shiftX, x) && RoundFixed(fixedY, shiftY, y) ? Exactly::Mapped : Exactly::Outside;
}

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
  switch (MapWholePoint(point, window_.Active, window_.XMin, window_.YMin, window_.ScaleX, window_.ScaleY,
                        mode_->Height - 1, pixel.X, pixel.Y)) {
    case Exactly::Mapped:
      return true;
    case Exactly::Outside:
      return false;
    case Exactly::NotWhole:
      break;
  }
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
  if (machine_.DrawPixelLine(static_cast<int16_t>(from.X), static_cast<int16_t>(from.Y), static_cast<int16_t>(to.X),
                             static_cast<int16_t>(to.Y), colour))
    return;
  struct Sink {
    Machine& Target;
    uint8_t Colour;
    void Pixel(int32_t x, int32_t y) { Target.WritePixel(static_cast<uint16_t>(x), static_cast<uint16_t>(y), Colour); }
    void Run(int32_t y, int32_t first, int32_t last) {
      Target.FillPixelRun(static_cast<uint16_t>(y), static_cast<uint16_t>(first), static_cast<uint16_t>(last), Colour);
    }
  } sink{machine_, colour};
  WalkLine(from.X, from.Y, to.X, to.Y, mode_->Width, mode_->Height, sink);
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

  // The next fill reads its rows afresh.
  for (int16_t y = top; y <= bottom; ++y) rowRead_[y >> 3] = static_cast<uint8_t>(rowRead_[y >> 3] & ~(1u << (y & 7)));
  if (full) failures_.Report("FloodFill", kFillStackFull);
}

}  // namespace beeldorama
