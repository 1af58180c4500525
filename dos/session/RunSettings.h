// BEELDORAMA_KEYS and BEELDORAMA_SNAPSHOTS from the DOS environment. An unusable value ends the
// program before anything is drawn, with one line and status 2.
#pragma once

#include "dos/machine/DosMachine.h"
#include "dos/session/DosKeyScript.h"
#include "dos/session/DosShownValue.h"
#include "dos/session/SnapshotFolder.h"

namespace beeldorama::dos {

inline constexpr uint8_t kSettingStatus = 2;

// The longest script DOS's environment is read for, in characters.
inline constexpr uint16_t kMostScript = 600;

// True when the variable is set; its script in script.
bool ReadKeyScript(DosMachine& machine, KeyScript& script);
// True when the variable is set and the folder opened for this run. Where the run records by
// default, a folder that cannot be used leaves it unrecorded, the reason in notRecorded; else it
// ends the program.
bool OpenSnapshotFolder(DosMachine& machine, SnapshotFolder& folder, run::TextOut& notRecorded);

}  // namespace beeldorama::dos
