// The integer floating point of BEELD.COM against this computer's own: every operation the DOS
// build needs gives the same bits, over random operands, the awkward values, and exhaustively over
// the numbers the program computes when it maps the test pattern onto each screen.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <vector>

#include "dos/runtime/SoftFloat.h"

namespace beeldorama {
namespace {

namespace soft = dos::soft;

// Gives the software routines and the host's own arithmetic the same operands and compares the
// results as bit patterns. The routines take and return floating point numbers as plain integers,
// so values pass through Bits on the way in and are checked by SameDouble or SameFloat on the way
// out. Operand pairs mix a fixed list of edge values with seeded random ones, which makes each run
// repeatable. The last test chains several operations, feeding each software result into the next.
uint64_t Bits(double value) { return std::bit_cast<uint64_t>(value); }
uint32_t Bits(float value) { return std::bit_cast<uint32_t>(value); }

// Both NaN counts as the same: the payload of a NaN is nobody's business here.
::testing::AssertionResult SameDouble(double expected, uint64_t actual) {
  // Comparing patterns instead of values keeps 0.0 and -0.0 apart, which == would call equal. The
  // message prints in hexadecimal floating point, so a difference in the last bit shows.
  const double got = std::bit_cast<double>(actual);
  if (Bits(expected) == actual || (std::isnan(expected) && std::isnan(got))) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << std::hexfloat << "expected " << expected << ", got " << got;
}
::testing::AssertionResult SameFloat(float expected, uint32_t actual) {
  const float got = std::bit_cast<float>(actual);
  if (Bits(expected) == actual || (std::isnan(expected) && std::isnan(got))) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << std::hexfloat << "expected " << expected << ", got " << got;
}

// NaN has to be tested first: both < and > are false for it, so it would otherwise come out as 0,
// equal. The code 2 means unordered, and the software comparisons must return these same four
// codes.
int Ordering(double a, double b) { return std::isnan(a) || std::isnan(b) ? 2 : (a < b ? -1 : (a > b ? 1 : 0)); }

std::vector<double> AwkwardDoubles() {
  // Among these are subnormals (1e-310 and 5e-324), the smallest and largest normal numbers, 2 to
  // the power 52, from where neighbouring doubles are 1 apart, and values on both sides of the
  // 32-bit integer limits.
  const double values[] = {0.0,
                           1.0,
                           0.5,
                           1.5,
                           2.5,
                           -2.5,
                           3.0,
                           1e-310,
                           5e-324,
                           2.2250738585072014e-308,
                           1.7976931348623157e308,
                           1e308,
                           4503599627370496.0,
                           4503599627370497.0,
                           2147483647.0,
                           2147483648.0,
                           2147483647.999,
                           -2147483648.0,
                           -2147483648.5,
                           4294967295.0,
                           0.1,
                           1.0 / 3,
                           std::numeric_limits<double>::infinity(),
                           std::numeric_limits<double>::quiet_NaN()};
  std::vector<double> all;
  for (double value : values) {
    all.push_back(value);
    all.push_back(-value);
    // The neighbour nearer zero adds the other side of each edge: infinity gives the largest
    // finite double, and 5e-324 gives 0.
    all.push_back(std::nextafter(value, 0.0));
  }
  return all;
}

std::vector<float> AwkwardFloats() {
  // 16777217 does not fit in a float's 24 significant bits and becomes 16777216 here. 639, 2000
  // and 2300 also occur in the screen mapping below.
  const float values[] = {0.0f,
                          1.0f,
                          0.5f,
                          3.0f,
                          1e-40f,
                          1e-45f,
                          1.17549435e-38f,
                          3.40282347e38f,
                          16777216.0f,
                          16777217.0f,
                          0.1f,
                          1.0f / 3,
                          639.0f,
                          2000.0f,
                          2300.0f,
                          std::numeric_limits<float>::infinity(),
                          std::numeric_limits<float>::quiet_NaN()};
  std::vector<float> all;
  for (float value : values) {
    all.push_back(value);
    all.push_back(-value);
    all.push_back(std::nextafter(value, 0.0f));
  }
  return all;
}

// A random significand under a's sign and exponent: the two are as alike in size as can be.
double WithExponentOf(double a, uint64_t bits) {
  // The top 12 bits of a double are its sign and 11 exponent bits. With a = 1.5 the result lies
  // from 1 up to, but not including, 2.
  constexpr uint64_t kSignAndExponent = 0xFFF0000000000000u;
  return std::bit_cast<double>((Bits(a) & kSignAndExponent) | (bits & ~kSignAndExponent));
}
float WithExponentOf(float a, uint32_t bits) {
  // For a float it is the top 9 bits: the sign and 8 exponent bits.
  constexpr uint32_t kSignAndExponent = 0xFF800000u;
  return std::bit_cast<float>((Bits(a) & kSignAndExponent) | (bits & ~kSignAndExponent));
}

// Random bit patterns cover every exponent; numbers near each other test cancellation and rounding.
template <typename T, typename Bitsof>
std::vector<std::pair<T, T>> Operands(std::mt19937_64& random, Bitsof bitsOf, const std::vector<T>& awkward) {
  std::vector<std::pair<T, T>> pairs;
  // Every edge value meets every other, and itself, in both orders.
  for (T a : awkward)
    for (T b : awkward) pairs.push_back({a, b});
  for (int i = 0; i < 300000; ++i) {
    // bitsOf cuts the 64-bit draw to the width of T; the pattern may well be a NaN, an infinity or
    // a subnormal.
    const T a = std::bit_cast<T>(bitsOf(random()));
    pairs.push_back({a, std::bit_cast<T>(bitsOf(random()))});
    // The sign alternates so that both operations meet cancellation: for odd i, b is a's neighbour
    // and a - b nearly vanishes; for even i it is the negated neighbour and a + b does.
    pairs.push_back({a, std::nextafter(a, T(0)) * (i % 2 ? T(1) : T(-1))});
    pairs.push_back({a, WithExponentOf(a, bitsOf(random()))});
  }
  return pairs;
}

TEST(SoftFloatTest, DoubleArithmeticMatchesTheHardware) {
  std::mt19937_64 random(20260101);
  for (const auto& [a, b] : Operands<double>(
           random, [](uint64_t r) { return r; }, AwkwardDoubles())) {
    // The assertions stop at the first mismatch, since a broken routine could otherwise report
    // hundreds of thousands.
    ASSERT_TRUE(SameDouble(a + b, soft::AddDouble(Bits(a), Bits(b)))) << std::hexfloat << a << " + " << b;
    ASSERT_TRUE(SameDouble(a - b, soft::SubtractDouble(Bits(a), Bits(b)))) << std::hexfloat << a << " - " << b;
    ASSERT_TRUE(SameDouble(a * b, soft::MultiplyDouble(Bits(a), Bits(b)))) << std::hexfloat << a << " * " << b;
    ASSERT_EQ(soft::CompareDouble(Bits(a), Bits(b)), Ordering(a, b)) << std::hexfloat << a << " <=> " << b;
  }
}

TEST(SoftFloatTest, FloatArithmeticMatchesTheHardware) {
  std::mt19937_64 random(20260102);
  for (const auto& [a, b] : Operands<float>(
           random, [](uint64_t r) { return static_cast<uint32_t>(r); }, AwkwardFloats())) {
    ASSERT_TRUE(SameFloat(a - b, soft::SubtractFloat(Bits(a), Bits(b)))) << std::hexfloat << a << " - " << b;
    ASSERT_TRUE(SameFloat(a / b, soft::DivideFloat(Bits(a), Bits(b)))) << std::hexfloat << a << " / " << b;
    ASSERT_EQ(soft::CompareFloat(Bits(a), Bits(b)), Ordering(a, b)) << std::hexfloat << a << " <=> " << b;
    // Widening is exact for every finite float, subnormals included, so no rounding is involved.
    ASSERT_TRUE(SameDouble(static_cast<double>(a), soft::FloatToDouble(Bits(a)))) << std::hexfloat << a;
  }
}

TEST(SoftFloatTest, ConversionsMatchTheHardware) {
  std::mt19937_64 random(20260103);
  // 16777217 and 33554435 need rounding as floats: the first is a tie that goes to the even
  // 16777216, the second goes to 33554436. The smallest integer is written as a subtraction
  // because 2147483648 is no int literal.
  std::vector<int32_t> integers = {0, 1, -1, 16777217, -16777217, 2147483647, -2147483647 - 1, 33554435};
  for (int i = 0; i < 300000; ++i) integers.push_back(static_cast<int32_t>(random() >> (random() % 32)));
  for (int32_t n : integers) {
    ASSERT_TRUE(SameDouble(static_cast<double>(n), soft::IntegerToDouble(n))) << n;
    ASSERT_TRUE(SameFloat(static_cast<float>(n), soft::IntegerToFloat(n))) << n;
  }
  std::vector<double> reals = AwkwardDoubles();
  for (int i = 0; i < 300000; ++i)
    reals.push_back(std::ldexp(static_cast<double>(random()) / 1.8e19, static_cast<int>(random() % 40)) *
                    (i % 2 ? 1 : -1));
  for (double x : reals) {
    // The processor's conversion gives INT32_MIN for NaN and whatever lies outside the range.
    const int32_t expected =
        std::isnan(x) || x >= 2147483648.0 || x <= -2147483649.0 ? INT32_MIN : static_cast<int32_t>(x);
    // A value such as -2147483648.5 is still in range, as dropping its fraction gives INT32_MIN.
    // The host's cast is made for values in range alone, because C++ leaves the others undefined.
    ASSERT_EQ(soft::DoubleToInteger(Bits(x)), expected) << std::hexfloat << x;
    // NaN fails this test too, so the unsigned cast is reached just where C++ defines it.
    if (x >= 0 && x < 4294967296.0) {
      ASSERT_EQ(soft::DoubleToUnsigned(Bits(x)), static_cast<uint32_t>(x)) << x;
    }
  }
}

// The graphics test pattern maps logical points of whole numbers through a window of single
// precision onto each screen: every value that can take, for every screen size, exactly.
TEST(SoftFloatTest, ThePatternsMappingIsExactOnEveryScreen) {
  const int sizes[][2] = {
      {320, 200},
      {640, 200},
      {640, 350},
      {640, 480},
      {720, 348}
  };
  const float spans[] = {2000.0f, 2300.0f};
  for (const auto& size : sizes) {
    for (const int pixels : {size[0], size[1]}) {
      for (const float span : spans) {
        // The scale is rounded to single precision before it is widened for the multiplication.
        // Dividing in double would give other bits.
        const float scale = static_cast<float>(pixels - 1) / span;
        ASSERT_TRUE(SameFloat(scale, soft::DivideFloat(soft::IntegerToFloat(pixels - 1), Bits(span))));
        // Covers the whole range of a 16-bit coordinate, so points far outside the window and
        // negative results are tried as well.
        for (int32_t x = -32768; x <= 32767; ++x) {
          const float logical = static_cast<float>(x);
          ASSERT_TRUE(SameFloat(logical, soft::IntegerToFloat(x)));
          // The window starts at -1000. With 640 pixels and a span of 2000, x = 0 gives offset
          // 1000, maps to about 319.5 and ends as pixel 319.
          const double offset = static_cast<double>(logical) - static_cast<double>(-1000.0f);
          const uint64_t softOffset =
              soft::SubtractDouble(soft::FloatToDouble(Bits(logical)), soft::FloatToDouble(Bits(-1000.0f)));
          ASSERT_TRUE(SameDouble(offset, softOffset)) << x;
          const double mapped = offset * static_cast<double>(scale);
          const uint64_t softMapped = soft::MultiplyDouble(softOffset, soft::FloatToDouble(Bits(scale)));
          ASSERT_TRUE(SameDouble(mapped, softMapped)) << x;
          // The same position counted from the other end of the axis: a mapped 0 becomes pixels -
          // 1.
          const double flipped = static_cast<double>(pixels - 1) - mapped;
          ASSERT_TRUE(SameDouble(flipped, soft::SubtractDouble(soft::IntegerToDouble(pixels - 1), softMapped))) << x;
          ASSERT_EQ(soft::DoubleToInteger(softMapped), static_cast<int32_t>(mapped)) << x;
        }
      }
    }
  }
}

}  // namespace
}  // namespace beeldorama
