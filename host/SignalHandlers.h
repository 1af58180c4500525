// The process's own handlers for a set of signals, in place for as long as this lives; the
// handlers found are put back after. The handlers are the process's: one set at a time.
#pragma once

#include <csignal>
#include <span>
#include <vector>

namespace beeldorama::host {

struct HandledSignal {
  int Number;
  void (*Handler)(int);
  unsigned Flags;    // sa_flags
  bool KeepIgnored;  // left alone when the process was started with it ignored (nohup)
};

class SignalHandlers {
public:
  explicit SignalHandlers(std::span<const HandledSignal> signals);
  ~SignalHandlers();
  SignalHandlers(const SignalHandlers&) = delete;
  SignalHandlers& operator=(const SignalHandlers&) = delete;

private:
  struct Found {
    int Number;
    struct sigaction Action;
  };
  std::vector<Found> found_;
};

}  // namespace beeldorama::host
