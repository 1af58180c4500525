// beeldorama vergelijk MAP...: a real PC's runs judged against the emulated PC's reference card.
#pragma once

namespace beeldorama::host {

inline constexpr const char* kVerdictCommand = "vergelijk";

// The arguments after the command's name. Exit status 0 when every screen is equal or differs harmlessly,
// 1 where there are real differences, 2 where a folder is not a run.
int RunVerdictCommand(int argc, char* argv[]);

}  // namespace beeldorama::host
