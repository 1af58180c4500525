#include "dos/session/ScreenChecksum.h"

namespace beeldorama::dos {
namespace {

constexpr uint32_t kFnvPrime = 16777619u;

uint32_t Mix(uint32_t sum, uint32_t value) { return (sum ^ value) * kFnvPrime; }

}  // namespace

bool ScreenChecksum::Changed(DosMachine& machine) {
  // Nothing drawn since the last look: the same screen.
  if (haveLast_ && machine.ScreenWrites() == lastWrites_) return false;
  lastWrites_ = machine.ScreenWrites();
  const CursorPlace cursor = machine.Cursor();
  uint32_t sum = machine.Video().Checksum();
  sum = Mix(sum, static_cast<uint8_t>(machine.VideoMode()));
  sum = Mix(sum, machine.HerculesPageShown() ? 1u : 0u);
  sum = Mix(sum, cursor.Shape);
  sum = Mix(sum, static_cast<uint32_t>(cursor.Row) << 8 | cursor.Column);
  const bool changed = !haveLast_ || sum != last_;
  haveLast_ = true;
  last_ = sum;
  return changed;
}

}  // namespace beeldorama::dos
