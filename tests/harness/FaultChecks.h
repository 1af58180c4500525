// What the fault tests check after a run that something on this computer cut short.
#pragma once

#include <csignal>
#include <filesystem>
#include <string>

namespace beeldorama::testing {

int CountLines(const std::string& text);

// Every file in the folder belongs to a whole snapshot: its .info is there, and the text files
// and picture it promises are complete. Nothing waits under a temporary name.
void ExpectOnlyWholeFiles(const std::filesystem::path& folder);

// A signal's handling for the length of a scope: by default the default, as a process started
// from a shell in the foreground has it.
class ScopedSignal {
public:
  explicit ScopedSignal(int signal, void (*handler)(int) = SIG_DFL) : signal_(signal) {
    previous_ = std::signal(signal, handler);
  }
  ~ScopedSignal() { std::signal(signal_, previous_); }

private:
  int signal_;
  void (*previous_)(int);
};

}  // namespace beeldorama::testing
