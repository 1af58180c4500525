// The video memory test on the real PC, under DOS (GEHEUGEN.COM) or booted from the floppy: the
// adapter found as the program finds it, the test, its result printed as the program ends and,
// where the run records, written as GEHEUGEN.TXT into a run folder of its own (RUNnnn).
#pragma once

#include "dos/machine/DosMachine.h"

namespace beeldorama::dos {

[[noreturn]] void RunMemoryTestOnThePc(DosMachine& machine);

}  // namespace beeldorama::dos
