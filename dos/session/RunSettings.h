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
// True when the variable is set; the folder then opened for this run.
bool OpenSnapshotFolder(DosMachine& machine, SnapshotFolder& folder);

}  // namespace beeldorama::dos
