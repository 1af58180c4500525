// SIGINT, SIGTERM and SIGHUP during a run without a terminal. The handler only notes the signal;
// the front-end ends the run the next time the program waits, so no file is cut off half-way.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "host/SignalHandlers.h"

namespace beeldorama::host {

class StopSignals {
public:
  // Installs the handlers, one set at a time; those found are put back on destruction. A signal
  // the process was started with ignored (nohup) stays ignored.
  StopSignals();
  StopSignals(const StopSignals&) = delete;
  StopSignals& operator=(const StopSignals&) = delete;

  // The signal that has arrived, 0 for none. A second one ends the process the default way.
  int Taken() const;

private:
  std::optional<SignalHandlers> handlers_;
};

// The exit status of a run ended by a signal, as a shell reports it: 130 for SIGINT, 143 for SIGTERM.
constexpr uint8_t StatusForSignal(int signal) { return static_cast<uint8_t>(128 + signal); }
std::string StopMessage(int signal);

}  // namespace beeldorama::host
