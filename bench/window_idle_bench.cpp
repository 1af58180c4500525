// The window while the screen waits and no tone sounds: how often the process wakes up, every
// thread counted, with SDL's dummy video and disk audio so that it runs without a desktop.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

namespace beeldorama {
namespace {

// The context switches of every thread of the process: each wake-up from a sleep is one.
long ContextSwitches(pid_t pid) {
  long total = 0;
  std::error_code error;
  for (const auto& task : std::filesystem::directory_iterator("/proc/" + std::to_string(pid) + "/task", error)) {
    std::ifstream status(task.path() / "status");
    for (std::string line; std::getline(status, line);)
      if (line.find("voluntary_ctxt_switches:") != std::string::npos)
        total += std::stol(line.substr(line.find(':') + 1));
  }
  return total;
}

// Target: no wake-up (wakeups_per_s 0) on the main list, after the beep that refuses mode 3 on a VGA.
void BM_WindowIdleWakeUps(benchmark::State& state) {
  std::vector<std::string> environment = {"SDL_VIDEODRIVER=dummy", "SDL_AUDIODRIVER=disk",
                                          "SDL_DISKAUDIOFILE=/dev/null", "BEELDORAMA_FRONTEND=window",
                                          "BEELDORAMA_KEYS=Space 3"};
  std::vector<char*> variables;
  for (std::string& variable : environment) variables.push_back(variable.data());
  variables.push_back(nullptr);
  char* arguments[] = {const_cast<char*>(BEELDORAMA_EXECUTABLE), nullptr};
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  pid_t pid = 0;
  if (posix_spawn(&pid, BEELDORAMA_EXECUTABLE, &actions, nullptr, arguments, variables.data()) != 0) {
    state.SkipWithError("the program did not start");
    return;
  }
  posix_spawn_file_actions_destroy(&actions);
  // The title, the list and the beep; then only the wait.
  std::this_thread::sleep_for(std::chrono::milliseconds(1500));
  double perSecond = 0;
  for (auto _ : state) {
    const long before = ContextSwitches(pid);
    std::this_thread::sleep_for(std::chrono::seconds(1));
    perSecond = static_cast<double>(ContextSwitches(pid) - before);
  }
  kill(pid, SIGTERM);
  waitpid(pid, nullptr, 0);
  state.counters["wakeups_per_s"] = perSecond;
}
BENCHMARK(BM_WindowIdleWakeUps)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
}  // namespace beeldorama
