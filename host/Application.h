// The whole program as this computer runs it: settings, the emulated PC, a front-end.
#pragma once

#include "host/Settings.h"

namespace beeldorama::host {

// Exit status for a setting the program cannot use, or a part of this computer it lacks.
inline constexpr int kSetupErrorStatus = 2;

int RunApplication(const EnvironmentLookup& environment);

}  // namespace beeldorama::host
