#include "host/StopSignals.h"

#include <csignal>
#include <iterator>

namespace beeldorama::host {
namespace {

struct HandledSignal {
  int Number;
  const char* Name;
  bool KeepIgnored;
};

constexpr HandledSignal kHandledSignals[] = {
    {SIGINT, "SIGINT", true},
    {SIGTERM, "SIGTERM", false},
    {SIGHUP, "SIGHUP", true},
};

volatile sig_atomic_t taken = 0;
struct sigaction previousActions[std::size(kHandledSignals)];
bool installed[std::size(kHandledSignals)] = {};

void OnStopSignal(int signal) { taken = signal; }

}  // namespace

StopSignals::StopSignals() {
  taken = 0;
  for (size_t index = 0; index < std::size(kHandledSignals); ++index) {
    const HandledSignal& handled = kHandledSignals[index];
    sigaction(handled.Number, nullptr, &previousActions[index]);
    installed[index] = !(handled.KeepIgnored && previousActions[index].sa_handler == SIG_IGN);
    if (!installed[index]) continue;
    struct sigaction action {};
    action.sa_handler = OnStopSignal;
    sigemptyset(&action.sa_mask);
    // Reset to the default at once: a second signal ends a run that does not stop by itself.
    action.sa_flags = SA_RESETHAND;
    sigaction(handled.Number, &action, nullptr);
  }
}

StopSignals::~StopSignals() {
  for (size_t index = 0; index < std::size(kHandledSignals); ++index)
    if (installed[index]) sigaction(kHandledSignals[index].Number, &previousActions[index], nullptr);
}

int StopSignals::Taken() const { return taken; }

std::string StopMessage(int signal) {
  for (const HandledSignal& handled : kHandledSignals)
    if (handled.Number == signal) return std::string("beeldorama: gestopt door ") + handled.Name;
  return "beeldorama: gestopt door signaal " + std::to_string(signal);
}

}  // namespace beeldorama::host
