// The floating-point routines the compiler calls when it may not use a coprocessor (-msoft-float),
// on the integer arithmetic of SoftFloat. Their names and return conventions are the compiler's.
#include "dos/runtime/SoftFloat.h"

namespace {

namespace soft = beeldorama::dos::soft;

// Copies the representation unchanged, sign, exponent and fraction; a cast to uint64_t would
// convert the number instead, so 1.0 would give 1 and not 3FF0000000000000h. The argument's type
// picks between this and the float overload.
uint64_t Bits(double value) {
  uint64_t bits;
  __builtin_memcpy(&bits, &value, sizeof bits);
  return bits;
}
uint32_t Bits(float value) {
  uint32_t bits;
  __builtin_memcpy(&bits, &value, sizeof bits);
  return bits;
}
// The way back from Bits: the pattern becomes the double it encodes, with no rounding or
// conversion.
double AsDouble(uint64_t bits) {
  double value;
  __builtin_memcpy(&value, &bits, sizeof value);
  return value;
}
float AsFloat(uint32_t bits) {
  float value;
  __builtin_memcpy(&value, &bits, sizeof value);
  return value;
}

}  // namespace

extern "C" {

// The work has to stay on integer patterns: a + b written here would itself compile to a call of
// __adddf3 and never end.
double __adddf3(double a, double b) { return AsDouble(soft::AddDouble(Bits(a), Bits(b))); }
double __subdf3(double a, double b) { return AsDouble(soft::SubtractDouble(Bits(a), Bits(b))); }
double __muldf3(double a, double b) { return AsDouble(soft::MultiplyDouble(Bits(a), Bits(b))); }
float __subsf3(float a, float b) { return AsFloat(soft::SubtractFloat(Bits(a), Bits(b))); }
float __divsf3(float a, float b) { return AsFloat(soft::DivideFloat(Bits(a), Bits(b))); }
double __extendsfdf2(float a) { return AsDouble(soft::FloatToDouble(Bits(a))); }
double __floatsidf(int32_t a) { return AsDouble(soft::IntegerToDouble(a)); }
float __floatsisf(int32_t a) { return AsFloat(soft::IntegerToFloat(a)); }
int32_t __fixdfsi(double a) { return soft::DoubleToInteger(Bits(a)); }
uint32_t __fixunsdfsi(double a) { return soft::DoubleToUnsigned(Bits(a)); }

// Equal: 0. Less: negative. Greater: positive. Unordered: whatever makes the comparison asked false.
int __eqdf2(double a, double b) { return soft::CompareDouble(Bits(a), Bits(b)) == 0 ? 0 : 1; }
// The compiler tests the result for below zero, so unordered (2) must not come out negative.
int __ltdf2(double a, double b) {
  const int c = soft::CompareDouble(Bits(a), Bits(b));
  return c == 2 ? 1 : c;
}
// Tested for above zero, so 2 left as it is would make NaN > 1.0 true; -1 makes it false.
int __gtdf2(double a, double b) {
  const int c = soft::CompareDouble(Bits(a), Bits(b));
  return c == 2 ? -1 : c;
}
// Tested for zero or above, so unordered needs a negative result here too.
int __gedf2(double a, double b) {
  const int c = soft::CompareDouble(Bits(a), Bits(b));
  return c == 2 ? -1 : c;
}
// Unordered gives 2, which is not 0, so a NaN equals nothing, itself included.
int __eqsf2(float a, float b) { return soft::CompareFloat(Bits(a), Bits(b)) == 0 ? 0 : 1; }
int __ltsf2(float a, float b) {
  const int c = soft::CompareFloat(Bits(a), Bits(b));
  return c == 2 ? 1 : c;
}
// As for doubles, 2 has to turn negative before the compiler's test for above zero.
int __gtsf2(float a, float b) {
  const int c = soft::CompareFloat(Bits(a), Bits(b));
  return c == 2 ? -1 : c;
}
}
