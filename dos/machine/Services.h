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
class DosMachine;
class SnapshotFolder;

// The run's description, RUN.INI, into the run's folder; false with the folder's failure line. The
// floppy's program has no room for it beside its file system and writes none.
bool DescribeRun(DosMachine& machine, const Display& display, SnapshotFolder& folder);
// Whether a run records without being asked, going on unrecorded where the disk will not take it.
bool RecordsByDefault();
// The end, once the PC is as the program found it: the message (if any) shown, then back to DOS
// with the status, or the floppy's ending.
[[noreturn]] void EndRun(uint8_t status, const char* message);

}  // namespace beeldorama::dos
