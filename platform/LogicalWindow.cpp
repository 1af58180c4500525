// The display service's logical window: its corners, and where a logical point lands on the
// screen.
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

}  // namespace beeldorama
