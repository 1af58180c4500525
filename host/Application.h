// The whole program as this computer runs it: settings, the emulated PC, a front-end.
#pragma once

#include <map>
#include <string>

#include "host/Settings.h"

namespace beeldorama::host {

// Exit status for a setting the program cannot use, or a part of this computer it lacks.
inline constexpr int kSetupErrorStatus = 2;

// optionFor: the option that gave a variable, named in its error lines instead.
int RunApplication(const EnvironmentLookup& environment, const std::map<std::string, std::string>& optionFor = {});
// The program as started: a subcommand, the help, the version, or a run with the options over the environment.
int RunCommandLine(int argc, char* argv[], const EnvironmentLookup& environment);

}  // namespace beeldorama::host
