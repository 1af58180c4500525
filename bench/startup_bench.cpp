// The whole program from start to exit, against a peer measured in the same run: DOSBox starting
// a trivial DOS program (start-up and peak memory), and the same walk without snapshots.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

extern char** environ;

namespace beeldorama {
namespace {

struct ProcessCost {
  double Seconds = 0;
  double PeakKilobytes = 0;
};

constexpr const char* kTime = "/usr/bin/time";

std::string PeakFile() { return (std::filesystem::temp_directory_path() / "beeldorama-bench-peak").string(); }

// The command under GNU time, which writes its peak memory in kilobytes to PeakFile().
std::vector<std::string> Measured(std::vector<std::string> command) {
  command.insert(command.begin(), {kTime, "-f", "%M", "-o", PeakFile()});
  return command;
}

// Runs the command with the variables added to the environment, its output thrown away.
ProcessCost Run(const std::vector<std::string>& command, const std::vector<std::string>& variables) {
  std::vector<std::string> environment(variables);
  for (char** variable = environ; *variable != nullptr; ++variable) environment.emplace_back(*variable);
  std::vector<char*> arguments, environmentPointers;
  for (const std::string& argument : command) arguments.push_back(const_cast<char*>(argument.c_str()));
  arguments.push_back(nullptr);
  for (const std::string& variable : environment) environmentPointers.push_back(const_cast<char*>(variable.c_str()));
  environmentPointers.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  const auto start = std::chrono::steady_clock::now();
  pid_t pid = 0;
  ProcessCost cost;
  if (posix_spawnp(&pid, arguments[0], &actions, nullptr, arguments.data(), environmentPointers.data()) == 0) {
    int status = 0;
    rusage usage{};
    wait4(pid, &status, 0, &usage);
    cost.Seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    cost.PeakKilobytes = static_cast<double>(usage.ru_maxrss);
    // The spawned process shares this one's memory until it execs, which its peak counts: the
    // peak is taken from GNU time, a small process of its own, where one runs in between.
    std::ifstream measured(PeakFile());
    double kilobytes = 0;
    if (command[0] == kTime && measured >> kilobytes) cost.PeakKilobytes = kilobytes;
  }
  posix_spawn_file_actions_destroy(&actions);
  return cost;
}

// The median of a few runs, for the peer, which is slow.
ProcessCost Median(const std::vector<std::string>& command, const std::vector<std::string>& variables, int runs) {
  std::vector<ProcessCost> costs;
  for (int run = 0; run < runs; ++run) costs.push_back(Run(command, variables));
  std::sort(costs.begin(), costs.end(),
            [](const ProcessCost& a, const ProcessCost& b) { return a.Seconds < b.Seconds; });
  return costs[costs.size() / 2];
}

// DOSBox with no window and no sound, running a program that only exits (MOV AX,4C00h; INT 21h).
const ProcessCost& DosboxStartingATrivialProgram() {
  static const ProcessCost cost = [] {
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / "beeldorama-bench-dosbox";
    std::filesystem::create_directories(folder);
    std::ofstream(folder / "EXIT.COM", std::ios::binary) << "\xB8\x00\x4C\xCD\x21";
    std::ofstream(folder / "dosbox.conf") << "[sdl]\noutput=surface\n[mixer]\nnosound=true\n[autoexec]\nmount c "
                                          << folder.string() << "\nc:\nEXIT.COM\nexit\n";
    return Median(Measured({"dosbox", "-conf", (folder / "dosbox.conf").string(), "-noconsole"}),
                  {"SDL_VIDEODRIVER=dummy", "SDL_AUDIODRIVER=dummy"}, 3);
  }();
  return cost;
}

const std::vector<std::string> kHeadless = {"BEELDORAMA_FRONTEND=headless", "BEELDORAMA_KEYS=Space Esc"};

// Target: at most 1/50 of DOSBox's start-up (dosbox_times at least 50).
void BM_HeadlessStartToExitAgainstDosbox(benchmark::State& state) {
  const ProcessCost& peer = DosboxStartingATrivialProgram();
  double total = 0;
  for (auto _ : state) total += Run({BEELDORAMA_EXECUTABLE}, kHeadless).Seconds;
  const double ours = total / static_cast<double>(state.iterations());
  state.counters["ms"] = ours * 1e3;
  state.counters["dosbox_ms"] = peer.Seconds * 1e3;
  state.counters["dosbox_times"] = ours > 0 ? peer.Seconds / ours : 0;
}
BENCHMARK(BM_HeadlessStartToExitAgainstDosbox)->Unit(benchmark::kMillisecond)->Iterations(30);

// Target: at most 1/10 of DOSBox's peak memory (dosbox_times at least 10).
void BM_HeadlessPeakMemoryAgainstDosbox(benchmark::State& state) {
  const ProcessCost& peer = DosboxStartingATrivialProgram();
  double peak = 0;
  for (auto _ : state) peak = std::max(peak, Run(Measured({BEELDORAMA_EXECUTABLE}), kHeadless).PeakKilobytes);
  state.counters["peak_mb"] = peak / 1024;
  state.counters["dosbox_mb"] = peer.PeakKilobytes / 1024;
  state.counters["dosbox_times"] = peak > 0 ? peer.PeakKilobytes / peak : 0;
}
BENCHMARK(BM_HeadlessPeakMemoryAgainstDosbox)->Unit(benchmark::kMillisecond)->Iterations(5);

// Every test screen of the VGA and back to the list. Only the modes that work: a refused digit
// beeps, and the run would sleep through the beep either way, hiding what the snapshots cost.
std::string WalkThroughEveryScreen() {
  std::string keys = "BEELDORAMA_KEYS=Space";
  for (const char* digit : {"0", "1", "2", "4", "5", "6", "8", "9"}) keys += std::string(" ") + digit + " Space";
  return keys + " Esc";
}

// Target: at most twice the same walk without snapshots (without_times at most 2).
void BM_WalkWithSnapshotsAgainstWithout(benchmark::State& state) {
  const std::string keys = WalkThroughEveryScreen();
  const std::filesystem::path folder = std::filesystem::temp_directory_path() / "beeldorama-bench-snapshots";
  double without = 0, with = 0;
  for (auto _ : state) {
    without += Run({BEELDORAMA_EXECUTABLE}, {"BEELDORAMA_FRONTEND=headless", keys}).Seconds;
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    with +=
        Run({BEELDORAMA_EXECUTABLE}, {"BEELDORAMA_FRONTEND=headless", keys, "BEELDORAMA_SNAPSHOTS=" + folder.string()})
            .Seconds;
  }
  std::filesystem::remove_all(folder);
  const double iterations = static_cast<double>(state.iterations());
  state.counters["with_ms"] = with / iterations * 1e3;
  state.counters["without_ms"] = without / iterations * 1e3;
  state.counters["without_times"] = without > 0 ? with / without : 0;
}
BENCHMARK(BM_WalkWithSnapshotsAgainstWithout)->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace
}  // namespace beeldorama
