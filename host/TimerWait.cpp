#include "host/TimerWait.h"

#include <algorithm>
#include <chrono>
#include <thread>

namespace beeldorama::host {
namespace {

// One interrupt is 1.7 ms; never sleep much past it.
constexpr pc::Nanoseconds kLongestSleep = std::chrono::milliseconds(2);

}  // namespace

void SleepUntilTimerDue(pc::EmulatedPc& pc) {
  const auto deadline = pc.NextTimerDeadline();
  if (!deadline) return;
  const pc::Nanoseconds wait = *deadline - pc.Time().Now();
  if (wait > pc::Nanoseconds::zero()) std::this_thread::sleep_for(std::min(wait, kLongestSleep));
}

}  // namespace beeldorama::host
