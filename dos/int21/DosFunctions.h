// The DOS services (INT 21h, the function in AH) that BEELD.COM's start-up calls, and the places
// in the PSP it reads, named for it and for the C++.
#pragma once

#include "dos/runtime/NamedConstants.h"

#ifndef __ASSEMBLER__
namespace beeldorama::dos {
#endif

BEELDORAMA_NAMED(uint8_t, kDosInterrupt, 0x21)
BEELDORAMA_NAMED(uint8_t, kDosPrintString, 0x09)      /* DS:DX, ended by a "$" */
BEELDORAMA_NAMED(uint8_t, kDosGetVersion, 0x30)       /* AL: major, AH: minor */
BEELDORAMA_NAMED(uint8_t, kDosExit, 0x4C)             /* AL: the exit status */
BEELDORAMA_NAMED(uint16_t, kDosLowestVersion, 0x031E) /* 3.30, the major in the high byte */

/* The command tail in the PSP: its length in characters, then the characters. */
BEELDORAMA_NAMED(uint16_t, kPspCommandTailLength, 0x80)
BEELDORAMA_NAMED(uint16_t, kPspCommandTail, 0x81)

#ifndef __ASSEMBLER__
}  // namespace beeldorama::dos
#endif
