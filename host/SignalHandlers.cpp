#include "host/SignalHandlers.h"

namespace beeldorama::host {

SignalHandlers::SignalHandlers(std::span<const HandledSignal> signals) {
  found_.reserve(signals.size());
  for (const HandledSignal& handled : signals) {
    Found found{handled.Number, {}};
    sigaction(handled.Number, nullptr, &found.Action);
    if (handled.KeepIgnored && found.Action.sa_handler == SIG_IGN) continue;
    found_.push_back(found);
    struct sigaction action {};
    action.sa_handler = handled.Handler;
    sigemptyset(&action.sa_mask);
    action.sa_flags = static_cast<int>(handled.Flags);
    sigaction(handled.Number, &action, nullptr);
  }
}

SignalHandlers::~SignalHandlers() {
  for (const Found& found : found_) sigaction(found.Number, &found.Action, nullptr);
}

}  // namespace beeldorama::host
