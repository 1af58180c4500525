// The X display going away under the window: the program ends with one line of its own and the
// status of a terminal that went away, never with a crash or Xlib's report.
#pragma once

#include <cstdint>

namespace beeldorama::host {

// As when the terminal goes away, or SIGHUP.
inline constexpr uint8_t kDisplayGoneStatus = 129;

// Takes over Xlib's handlers for a lost connection and for protocol errors, for the whole process;
// again after SDL has put in its own.
void HandleDisplayLoss();

}  // namespace beeldorama::host
