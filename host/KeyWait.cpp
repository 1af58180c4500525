#include "host/KeyWait.h"

#include <algorithm>

namespace beeldorama::host {

void KeyWait::WaitForKey(pc::EmulatedPc& pc) {
  while (true) {
    const bool typed = TypeArrived(pc);
    if (TypeRepeats(pc) || typed) return;
    Idle(pc);
    const pc::Nanoseconds now = pc.Time().Now();
    // While a tone plays the program must run again in time for the speaker's next step.
    std::optional<pc::Nanoseconds> wake = pc.NextTimerDeadline();
    if (wake && now >= *wake) return;
    for (const auto due : {typematic_.NextRepeat(), OwnDeadline()})
      if (due) wake = wake ? std::min(*wake, std::max(now, *due)) : std::max(now, *due);
    if (Sleep(pc, wake ? std::optional(*wake - now) : std::nullopt)) return;
  }
}

bool KeyWait::TypeRepeats(pc::EmulatedPc& pc) {
  const int due = typematic_.Due(pc.Time().Now());
  if (due == 0) return false;
  const std::optional<Keystroke> stroke = RepeatedKeystroke(typematic_.Key());
  if (!stroke) return false;
  // Repeats the program was too busy to see pile up in the buffer, as on a PC.
  for (int i = 0; i < due; ++i) pc.TypeKey(*stroke);
  return true;
}

}  // namespace beeldorama::host
