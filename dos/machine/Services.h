// What the PC's machine needs from whatever started the program: DOS (dos/int21/DosServices.cpp) or
// the boot floppy (dos/boot/BootServices.cpp). The machine itself is only the BIOS and the ports.
#pragma once

#include <stdint.h>

#include "platform/DisplayClass.h"
#include "run/RunDescription.h"

namespace beeldorama::dos {

// A setting by name: DOS's environment, or the floppy's BEELD.CFG.
bool ReadSetting(const char* name, char* value, uint16_t capacity);
// Which machine this is, for the run's description.
run::RunMachine ThisMachine();
// The run's description: whole under DOS; on the floppy, whose program has no room for more, the
// program, the machine, the display and the settings and keys given, which a comparison needs.
void DescribeRun(const Display& display, run::SettingReader& settings, char* scratch, uint16_t scratchSize,
                 run::TextOut& text);
// Whether a run records without being asked, going on unrecorded where the disk will not take it.
bool RecordsByDefault();
// The end, once the PC is as the program found it: the message (if any) shown, then back to DOS
// with the status, or the floppy's ending.
[[noreturn]] void EndRun(uint8_t status, const char* message);

}  // namespace beeldorama::dos
