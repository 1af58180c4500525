// What a fuzz target does when an input breaks a promise of the code under test: it aborts, and
// libFuzzer keeps the input that led there.
#pragma once

#include <cstdio>
#include <cstdlib>

namespace beeldorama::fuzz {

inline void Require(bool holds, const char* promise) {
  if (holds) return;
  std::fprintf(stderr, "broken: %s\n", promise);
  std::abort();
}

}  // namespace beeldorama::fuzz
