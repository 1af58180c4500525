// The video memory test from the floppy with no DOS: BEELD.CFG's BEELDORAMA_MEMTEST=on starts
// GEHEUGEN.BIN, the memory test built as a booted program, in place of Beeldorama.
#pragma once

#include "dos/machine/DosMachine.h"

namespace beeldorama::boot {

// Once BEELD.CFG is read: with on, loads GEHEUGEN.BIN and starts it, never to return; with off
// or none, returns; any other value, or a file that cannot be read, ends the run with one line.
void StartMemoryTestIfAsked(dos::DosMachine& machine);

}  // namespace beeldorama::boot
