// What the PC's machine needs from whatever started the program: DOS (dos/int21/DosServices.cpp) or
// the boot floppy (dos/boot/BootServices.cpp). The machine itself is only the BIOS and the ports.
#pragma once

#include <stdint.h>

namespace beeldorama::dos {

// A setting by name: DOS's environment, or the floppy's BEELD.CFG.
bool ReadSetting(const char* name, char* value, uint16_t capacity);
// The end, once the PC is as the program found it: the message (if any) shown, then back to DOS
// with the status, or the floppy's ending.
[[noreturn]] void EndRun(uint8_t status, const char* message);

}  // namespace beeldorama::dos
