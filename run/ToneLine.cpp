#include "run/ToneLine.h"

namespace beeldorama::run {

void WriteToneLine(uint32_t snapshot, uint16_t divisor, uint32_t steps, const char* lineEnd, TextOut& line) {
  const uint32_t counts = divisor == 0 ? 0x10000u : divisor;
  line.AddNumber(snapshot).Add(" ").AddNumber((kTimerClockHz + counts / 2) / counts).Add(" ");
  line.AddNumber(steps / kToneStepsPerTick);
  // A step is 1/32 tick, 0.03125: five decimals at most.
  uint32_t fraction = steps % kToneStepsPerTick * 3125;
  if (fraction != 0) {
    line.Add(".");
    for (uint32_t place = 10000; place > 0 && fraction != 0; place /= 10) {
      line.AddCharacter(static_cast<char>('0' + fraction / place));
      fraction %= place;
    }
  }
  line.Add(lineEnd);
}

}  // namespace beeldorama::run
