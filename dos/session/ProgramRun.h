// The program on the real PC once its services have read the settings: the same for BEELD.COM
// and for the booted floppy.
#pragma once

#include "dos/machine/DosMachine.h"
#include "dos/session/DosSession.h"

namespace beeldorama::dos {

[[noreturn]] void RunOnThePc(DosMachine& machine, Session& session);

}  // namespace beeldorama::dos
