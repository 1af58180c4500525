// Tells a changed screen from the last one looked at: a checksum of what the mode shows, the mode,
// the Hercules page and the cursor.
#pragma once

#include <stdint.h>

#include "dos/machine/DosMachine.h"

namespace beeldorama::dos {

class ScreenChecksum {
public:
  // True the first time, and whenever the screen differs from the last look.
  bool Changed(DosMachine& machine);

private:
  bool haveLast_ = false;
  uint32_t last_ = 0;
  uint32_t lastWrites_ = 0;
};

}  // namespace beeldorama::dos
