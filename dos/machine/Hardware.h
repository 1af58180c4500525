// The real PC's ports, their registers and bits, and the BIOS services that the assembly calls, each
// named once for the C++ and for the assembly (.S files read it through the preprocessor).
#pragma once

#include "dos/runtime/NamedConstants.h"

#ifndef __ASSEMBLER__
namespace beeldorama::dos {
#endif

/* The EGA's and VGA's graphics controller: an index at 3CEh, its register at 3CFh, so one word
   write sets both. */
BEELDORAMA_NAMED(uint16_t, kGraphicsIndex, 0x3CE)
BEELDORAMA_NAMED(uint8_t, kSetReset, 0)
BEELDORAMA_NAMED(uint8_t, kEnableSetReset, 1)
BEELDORAMA_NAMED(uint8_t, kColourCompare, 2)
BEELDORAMA_NAMED(uint8_t, kDataRotate, 3)
BEELDORAMA_NAMED(uint8_t, kReadMapSelect, 4)
BEELDORAMA_NAMED(uint8_t, kGraphicsMode, 5)
BEELDORAMA_NAMED(uint8_t, kGraphicsMiscellaneous, 6)
BEELDORAMA_NAMED(uint8_t, kColourDontCare, 7)
BEELDORAMA_NAMED(uint8_t, kBitMask, 8)
/* Graphics mode's read mode 1: a byte read gives a set bit for each of its pixels that has the
   compare colour. */
BEELDORAMA_NAMED(uint8_t, kReadModeCompare, 0x08)

/* The EGA's and VGA's sequencer: an index at 3C4h, its register at 3C5h. The map mask picks the
   planes a write goes to; the memory mode chains them or keeps them apart. */
BEELDORAMA_NAMED(uint16_t, kSequencerIndex, 0x3C4)
BEELDORAMA_NAMED(uint8_t, kMapMask, 2)
BEELDORAMA_NAMED(uint8_t, kMemoryMode, 4)

/* The 8259 interrupt controller: the end of an interrupt, written to its command port. */
BEELDORAMA_NAMED(uint16_t, kInterruptControllerCommand, 0x20)
BEELDORAMA_NAMED(uint8_t, kEndOfInterrupt, 0x20)

/* The 8042 keyboard controller: status in, commands out, on the same port. */
BEELDORAMA_NAMED(uint16_t, kKeyboardControllerStatus, 0x64)
BEELDORAMA_NAMED(uint16_t, kKeyboardControllerCommand, 0x64)
BEELDORAMA_NAMED(uint8_t, kKeyboardInputFull, 0x02)
BEELDORAMA_NAMED(uint8_t, kKeyboardPulseReset, 0xFE)

/* A warm start: the flag in the BIOS data area that skips the memory test, and the processor's
   start address, FFFF0h, should the keyboard controller not reset it. */
BEELDORAMA_NAMED(uint16_t, kBiosDataSegment, 0x0040)
BEELDORAMA_NAMED(uint16_t, kBiosWarmBootFlag, 0x72)
BEELDORAMA_NAMED(uint16_t, kWarmBoot, 0x1234)
BEELDORAMA_NAMED(uint16_t, kResetSegment, 0xFFFF)

/* The BIOS's services (the function in AH) that the boot sector calls as well as the C++. */
BEELDORAMA_NAMED(uint8_t, kVideoInterrupt, 0x10)
BEELDORAMA_NAMED(uint8_t, kTeletype, 0x0E)
BEELDORAMA_NAMED(uint16_t, kTeletypeGreyOnPage0, 0x0007) /* BX: page 0; the colour in a graphics mode */
BEELDORAMA_NAMED(uint8_t, kDiskInterrupt, 0x13)
BEELDORAMA_NAMED(uint8_t, kDiskReset, 0x00)
BEELDORAMA_NAMED(uint8_t, kDiskRead, 0x02)
BEELDORAMA_NAMED(uint8_t, kKeyboardInterrupt, 0x16)
BEELDORAMA_NAMED(uint8_t, kKeyboardRead, 0x00)

#ifndef __ASSEMBLER__
}  // namespace beeldorama::dos
#endif
