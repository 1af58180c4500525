#include "host/StopSignals.h"

#include <csignal>
#include <string>

namespace beeldorama::host {
namespace {

volatile sig_atomic_t taken = 0;

void OnStopSignal(int signal) { taken = signal; }

// Reset to the default at once: a second signal ends a run that does not stop by itself.
constexpr HandledSignal kHandledSignals[] = {
    { SIGINT, OnStopSignal, SA_RESETHAND,  true},
    {SIGTERM, OnStopSignal, SA_RESETHAND, false},
    { SIGHUP, OnStopSignal, SA_RESETHAND,  true},
};

struct SignalName {
  int Number;
  const char* Name;
};

constexpr SignalName kSignalNames[] = {
    { SIGINT,  "SIGINT"},
    {SIGTERM, "SIGTERM"},
    { SIGHUP,  "SIGHUP"}
};

}  // namespace

StopSignals::StopSignals() {
  taken = 0;
  handlers_.emplace(kHandledSignals);
}

int StopSignals::Taken() const { return taken; }

std::string StopMessage(int signal) {
  for (const SignalName& named : kSignalNames)
    if (named.Number == signal) return std::string("beeldorama: gestopt door ") + named.Name;
  return "beeldorama: gestopt door signaal " + std::to_string(signal);
}

}  // namespace beeldorama::host
