// The service layer of the program booted from its floppy, beside the DOS one: the floppy's file
// system (which the snapshots' files use directly), BEELD.CFG's settings, and the ending when
// there is no DOS to return to.
#pragma once

#include "dos/boot/Fat12.h"
#include "dos/machine/DosMachine.h"

namespace beeldorama::boot {

// The floppy the PC booted from, mounted by StartFromFloppy.
Volume& Floppy();

// Mounts the floppy, reads BEELD.CFG and makes the snapshot folder if it is missing; an
// unusable setting or an unreadable floppy ends the run with one line.
void StartFromFloppy(dos::DosMachine& machine);
// The settings were all usable: from here a run with a key script restarts the PC when it ends,
// and leaves its status in the snapshot folder.
void SettingsAccepted();

// A FileError as DOS's error code, for the messages the snapshots' session shows.
uint16_t DosError(FileError error);

}  // namespace beeldorama::boot
