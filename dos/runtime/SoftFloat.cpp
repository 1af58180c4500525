#include "dos/runtime/SoftFloat.h"

namespace beeldorama::dos::soft {
namespace {

// A format: FractionBits stored bits of the significand, ExponentBits of the exponent.
template <int FractionBits, int ExponentBits>
struct Format {
  static constexpr int kFraction = FractionBits;
  static constexpr int kMaxExponent = (1 << ExponentBits) - 1;
  static constexpr int kBias = kMaxExponent >> 1;
  static constexpr uint64_t kHidden = uint64_t{1} << FractionBits;
  static constexpr uint64_t kFractionMask = kHidden - 1;
  static constexpr uint64_t kSign = uint64_t{1} << (FractionBits + ExponentBits);
  static constexpr uint64_t kInfinity = static_cast<uint64_t>(kMaxExponent) << FractionBits;
  static constexpr uint64_t kQuiet = kHidden >> 1;
  static constexpr uint64_t kDefaultNaN = kSign | kInfinity | kQuiet;  // what the processor makes of inf - inf
};
using Single = Format<23, 8>;
using Double = Format<52, 11>;

// Significands are worked on with this many bits below the last one kept, for the rounding.
constexpr int kGuard = 8;

struct Unpacked {
  bool Negative;
  int Exponent;          // biased; 1 for a subnormal
  uint64_t Significand;  // with the hidden bit where there is one
};

template <class F>
bool IsNaN(uint64_t a) {
  return (a & F::kInfinity) == F::kInfinity && (a & F::kFractionMask) != 0;
}
template <class F>
bool IsInfinity(uint64_t a) {
  return (a & ~F::kSign) == F::kInfinity;
}
template <class F>
bool IsZero(uint64_t a) {
  return (a & ~F::kSign) == 0;
}

template <class F>
Unpacked Unpack(uint64_t a) {
  const int field = static_cast<int>((a >> F::kFraction) & F::kMaxExponent);
  const uint64_t fraction = a & F::kFractionMask;
  if (field == 0) return {(a & F::kSign) != 0, 1, fraction};
  return {(a & F::kSign) != 0, field, fraction | F::kHidden};
}

// With the hidden bit in place, also for a subnormal (whose exponent then falls below 1).
template <class F>
Unpacked UnpackNormalised(uint64_t a) {
  Unpacked u = Unpack<F>(a);
  while (u.Significand < F::kHidden) {
    u.Significand <<= 1;
    --u.Exponent;
  }
  return u;
}

uint64_t ShiftRightSticky(uint64_t value, int count) {
  if (count <= 0) return value;
  if (count >= 64) return value != 0 ? 1 : 0;
  const uint64_t lost = value & ((uint64_t{1} << count) - 1);
  return (value >> count) | (lost != 0 ? 1 : 0);
}

// The value significand x 2^(exponent - bias - fraction bits - guard bits), rounded and packed.
template <class F>
uint64_t RoundPack(bool negative, int exponent, uint64_t significand) {
  const uint64_t sign = negative ? F::kSign : 0;
  if (significand == 0) return sign;
  constexpr uint64_t kTop = F::kHidden << kGuard;
  while (significand >= kTop << 1) {
    significand = ShiftRightSticky(significand, 1);
    ++exponent;
  }
  while (significand < kTop && exponent > 1) {
    significand <<= 1;
    --exponent;
  }
  if (exponent < 1) {
    significand = ShiftRightSticky(significand, 1 - exponent);
    exponent = 1;
  }
  const uint64_t rest = significand & ((uint64_t{1} << kGuard) - 1);
  constexpr uint64_t kHalf = uint64_t{1} << (kGuard - 1);
  significand >>= kGuard;
  if (rest > kHalf || (rest == kHalf && (significand & 1) != 0)) ++significand;
  if (significand >= F::kHidden << 1) {
    significand >>= 1;
    ++exponent;
  }
  if (exponent >= F::kMaxExponent) return sign | F::kInfinity;
  // Without the hidden bit the number is subnormal: exponent field 0.
  const uint64_t field = significand >= F::kHidden ? static_cast<uint64_t>(exponent) : 0;
  return sign | field << F::kFraction | (significand & F::kFractionMask);
}

template <class F>
uint64_t Add(uint64_t a, uint64_t b) {
  if (IsNaN<F>(a)) return a | F::kQuiet;
  if (IsNaN<F>(b)) return b | F::kQuiet;
  if (IsInfinity<F>(a)) return IsInfinity<F>(b) && (a ^ b) == F::kSign ? F::kDefaultNaN : a;
  if (IsInfinity<F>(b)) return b;
  if (IsZero<F>(a) && IsZero<F>(b)) return a & b;  // -0 only from -0 + -0
  if (IsZero<F>(a)) return b;
  if (IsZero<F>(b)) return a;
  Unpacked x = Unpack<F>(a);
  Unpacked y = Unpack<F>(b);
  if (x.Exponent < y.Exponent || (x.Exponent == y.Exponent && x.Significand < y.Significand)) {
    const Unpacked swap = x;
    x = y;
    y = swap;
  }
  const uint64_t big = x.Significand << kGuard;
  const uint64_t small = ShiftRightSticky(y.Significand << kGuard, x.Exponent - y.Exponent);
  if (x.Negative == y.Negative) return RoundPack<F>(x.Negative, x.Exponent, big + small);
  // An exact zero difference is +0 when rounding to nearest.
  if (big == small) return 0;
  return RoundPack<F>(x.Negative, x.Exponent, big - small);
}

// The 128-bit product of two 64-bit numbers, from 32-bit parts, as the high and low halves.
void Multiply64(uint64_t a, uint64_t b, uint64_t& high, uint64_t& low) {
  const uint64_t aLow = static_cast<uint32_t>(a), aHigh = a >> 32;
  const uint64_t bLow = static_cast<uint32_t>(b), bHigh = b >> 32;
  const uint64_t lowLow = aLow * bLow;
  const uint64_t lowHigh = aLow * bHigh;
  const uint64_t highLow = aHigh * bLow;
  const uint64_t highHigh = aHigh * bHigh;
  const uint64_t middle = (lowLow >> 32) + static_cast<uint32_t>(lowHigh) + static_cast<uint32_t>(highLow);
  low = (middle << 32) | static_cast<uint32_t>(lowLow);
  high = highHigh + (lowHigh >> 32) + (highLow >> 32) + (middle >> 32);
}

int Compare(bool aNaN, bool bNaN, uint64_t a, uint64_t b, uint64_t signBit) {
  if (aNaN || bNaN) return 2;
  if (((a | b) & ~signBit) == 0) return 0;  // +0 equals -0
  const bool aNegative = (a & signBit) != 0;
  const bool bNegative = (b & signBit) != 0;
  if (aNegative != bNegative) return aNegative ? -1 : 1;
  if (a == b) return 0;
  // Same sign: the bit patterns order as the magnitudes do.
  const bool aLarger = (a & ~signBit) > (b & ~signBit);
  return aLarger != aNegative ? 1 : -1;
}

}  // namespace

uint64_t AddDouble(uint64_t a, uint64_t b) { return Add<Double>(a, b); }

uint64_t SubtractDouble(uint64_t a, uint64_t b) {
  if (IsNaN<Double>(b) && !IsNaN<Double>(a)) return b | Double::kQuiet;
  return Add<Double>(a, b ^ Double::kSign);
}

uint32_t SubtractFloat(uint32_t a, uint32_t b) {
  if (IsNaN<Single>(b) && !IsNaN<Single>(a)) return static_cast<uint32_t>(b | Single::kQuiet);
  return static_cast<uint32_t>(Add<Single>(a, b ^ Single::kSign));
}

uint64_t MultiplyDouble(uint64_t a, uint64_t b) {
  using F = Double;
  if (IsNaN<F>(a)) return a | F::kQuiet;
  if (IsNaN<F>(b)) return b | F::kQuiet;
  const uint64_t sign = (a ^ b) & F::kSign;
  if (IsInfinity<F>(a) || IsInfinity<F>(b))
    return IsZero<F>(a) || IsZero<F>(b) ? F::kDefaultNaN : (sign | F::kInfinity);
  if (IsZero<F>(a) || IsZero<F>(b)) return sign;
  const Unpacked x = UnpackNormalised<F>(a);
  const Unpacked y = UnpackNormalised<F>(b);
  // Two 53-bit significands give 105 or 106 bits; 44 of them go into the sticky bit.
  uint64_t high = 0, low = 0;
  Multiply64(x.Significand, y.Significand, high, low);
  constexpr int kDrop = 44;
  const uint64_t kept = high << (64 - kDrop) | low >> kDrop;
  const bool lost = (low & ((uint64_t{1} << kDrop) - 1)) != 0;
  return RoundPack<F>(sign != 0, x.Exponent + y.Exponent - F::kBias - F::kFraction + kDrop + kGuard,
                      kept | (lost ? 1 : 0));
}

uint32_t DivideFloat(uint32_t a, uint32_t b) {
  using F = Single;
  if (IsNaN<F>(a)) return static_cast<uint32_t>(a | F::kQuiet);
  if (IsNaN<F>(b)) return static_cast<uint32_t>(b | F::kQuiet);
  const uint32_t sign = static_cast<uint32_t>((a ^ b) & F::kSign);
  if (IsInfinity<F>(a))
    return IsInfinity<F>(b) ? static_cast<uint32_t>(F::kDefaultNaN) : sign | static_cast<uint32_t>(F::kInfinity);
  if (IsInfinity<F>(b)) return sign;
  if (IsZero<F>(b))
    return IsZero<F>(a) ? static_cast<uint32_t>(F::kDefaultNaN) : sign | static_cast<uint32_t>(F::kInfinity);
  if (IsZero<F>(a)) return sign;
  const Unpacked x = UnpackNormalised<F>(a);
  const Unpacked y = UnpackNormalised<F>(b);
  // Long division, one quotient bit at a time: the integer bit and fraction + guard bits after it.
  uint64_t remainder = x.Significand;
  uint64_t quotient = 0;
  for (int bit = 0; bit <= F::kFraction + kGuard; ++bit) {
    quotient <<= 1;
    if (remainder >= y.Significand) {
      remainder -= y.Significand;
      quotient |= 1;
    }
    remainder <<= 1;
  }
  if (remainder != 0) quotient |= 1;
  return static_cast<uint32_t>(RoundPack<F>(sign != 0, x.Exponent - y.Exponent + F::kBias, quotient));
}

uint64_t FloatToDouble(uint32_t a) {
  const uint64_t sign = static_cast<uint64_t>(a & Single::kSign) << 32;
  if (IsNaN<Single>(a)) return sign | Double::kInfinity | Double::kQuiet | (uint64_t{a} & Single::kFractionMask) << 29;
  if (IsInfinity<Single>(a)) return sign | Double::kInfinity;
  if (IsZero<Single>(a)) return sign;
  const Unpacked x = UnpackNormalised<Single>(a);
  const uint64_t exponent = static_cast<uint64_t>(x.Exponent - Single::kBias + Double::kBias);
  return sign | exponent << Double::kFraction | (x.Significand & Single::kFractionMask) << 29;
}

uint64_t IntegerToDouble(int32_t a) {
  const bool negative = a < 0;
  const uint64_t magnitude =
      negative ? uint64_t{0} - static_cast<uint64_t>(static_cast<int64_t>(a)) : static_cast<uint64_t>(a);
  return RoundPack<Double>(negative, Double::kBias + Double::kFraction + kGuard, magnitude);
}

uint32_t IntegerToFloat(int32_t a) {
  const bool negative = a < 0;
  const uint64_t magnitude =
      negative ? uint64_t{0} - static_cast<uint64_t>(static_cast<int64_t>(a)) : static_cast<uint64_t>(a);
  return static_cast<uint32_t>(RoundPack<Single>(negative, Single::kBias + Single::kFraction + kGuard, magnitude));
}

int32_t DoubleToInteger(uint64_t a) {
  constexpr int32_t kIndefinite = static_cast<int32_t>(0x80000000u);
  if (IsNaN<Double>(a) || IsInfinity<Double>(a)) return kIndefinite;
  const Unpacked x = Unpack<Double>(a);
  const int shift = x.Exponent - Double::kBias - Double::kFraction;  // value = significand x 2^shift
  if (x.Exponent < Double::kBias) return 0;                          // below 1 in magnitude
  if (shift >= 0) return kIndefinite;                                // 2^52 or more
  const uint64_t whole = x.Significand >> -shift;
  if (x.Negative) return whole > 0x80000000u ? kIndefinite : static_cast<int32_t>(0u - static_cast<uint32_t>(whole));
  return whole > 0x7FFFFFFFu ? kIndefinite : static_cast<int32_t>(whole);
}

uint32_t DoubleToUnsigned(uint64_t a) {
  if (IsNaN<Double>(a) || IsInfinity<Double>(a) || (a & Double::kSign) != 0) return 0;
  const Unpacked x = Unpack<Double>(a);
  if (x.Exponent < Double::kBias) return 0;
  const int shift = x.Exponent - Double::kBias - Double::kFraction;
  if (shift >= 0) return 0;
  return static_cast<uint32_t>(x.Significand >> -shift);
}

int CompareDouble(uint64_t a, uint64_t b) { return Compare(IsNaN<Double>(a), IsNaN<Double>(b), a, b, Double::kSign); }
int CompareFloat(uint32_t a, uint32_t b) { return Compare(IsNaN<Single>(a), IsNaN<Single>(b), a, b, Single::kSign); }

}  // namespace beeldorama::dos::soft
