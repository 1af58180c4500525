// The program on the real PC once its services have read the settings: the same for BEELD.COM
// and for the booted floppy.
#pragma once

#include "dos/DosMachine.h"
#include "dos/Session.h"

namespace beeldorama::dos {

[[noreturn]] void RunOnThePc(DosMachine& machine, Session& session);

}  // namespace beeldorama::dos
