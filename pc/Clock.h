// Time as the emulated PC sees it: real time for a person, a hand-wound clock for tests.
#pragma once

#include <chrono>

namespace beeldorama::pc {

using Nanoseconds = std::chrono::nanoseconds;

class Clock {
public:
  virtual ~Clock() = default;
  virtual Nanoseconds Now() = 0;
};

class SteadyClock final : public Clock {
public:
  Nanoseconds Now() override {
    return std::chrono::duration_cast<Nanoseconds>(std::chrono::steady_clock::now() - start_);
  }

private:
  std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
};

class ManualClock final : public Clock {
public:
  Nanoseconds Now() override { return now_; }
  void Advance(Nanoseconds by) { now_ += by; }

private:
  Nanoseconds now_{0};
};

}  // namespace beeldorama::pc
