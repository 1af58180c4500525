// The few routines the compiler calls on its own, for block copies and compares; string
// instructions, so the compiler cannot turn them back into calls to themselves.
#include <stddef.h>
#include <stdint.h>

#include "dos/machine/Services.h"

extern "C" {

void* memcpy(void* target, const void* source, size_t count) {
  void* out = target;
  asm volatile("cld\n\trep movsb" : "+D"(target), "+S"(source), "+c"(count) : : "memory");
  return out;
}

void* memmove(void* target, const void* source, size_t count) {
  void* out = target;
  if (target <= source || static_cast<const char*>(source) + count <= static_cast<char*>(target)) {
    asm volatile("cld\n\trep movsb" : "+D"(target), "+S"(source), "+c"(count) : : "memory");
  } else {
    char* lastTarget = static_cast<char*>(target) + count - 1;
    const char* lastSource = static_cast<const char*>(source) + count - 1;
    asm volatile("std\n\trep movsb\n\tcld" : "+D"(lastTarget), "+S"(lastSource), "+c"(count) : : "memory");
  }
  return out;
}

void* memset(void* target, int value, size_t count) {
  void* out = target;
  asm volatile("cld\n\trep stosb" : "+D"(target), "+c"(count) : "a"(value) : "memory");
  return out;
}

int memcmp(const void* a, const void* b, size_t count) {
  const unsigned char* left = static_cast<const unsigned char*>(a);
  const unsigned char* right = static_cast<const unsigned char*>(b);
  for (size_t i = 0; i < count; ++i) {
    const int difference = left[i] - right[i];
    asm volatile("" : : : "memory");  // keeps the loop a loop
    if (difference != 0) return difference;
  }
  return 0;
}

// 64-bit division, which the processor cannot do in one instruction: one quotient bit at a time.
int64_t __divmoddi4(int64_t dividend, int64_t divisor, int64_t* remainder) {
  const bool negativeQuotient = (dividend < 0) != (divisor < 0);
  uint64_t rest = dividend < 0 ? 0 - static_cast<uint64_t>(dividend) : static_cast<uint64_t>(dividend);
  const uint64_t by = divisor < 0 ? 0 - static_cast<uint64_t>(divisor) : static_cast<uint64_t>(divisor);
  uint64_t quotient = 0;
  if (by != 0) {
    for (int bit = 63; bit >= 0; --bit) {
      if ((rest >> bit) >= by) {
        rest -= by << bit;
        quotient |= uint64_t{1} << bit;
      }
    }
  }
  if (remainder != nullptr) *remainder = dividend < 0 ? -static_cast<int64_t>(rest) : static_cast<int64_t>(rest);
  return negativeQuotient ? -static_cast<int64_t>(quotient) : static_cast<int64_t>(quotient);
}

// A pure virtual call cannot happen in a finished object; should one, the program stops.
void __cxa_pure_virtual() { beeldorama::dos::EndRun(1, nullptr); }

void* __dso_handle = nullptr;
int __cxa_atexit(void (*)(void*), void*, void*) { return 0; }
}
