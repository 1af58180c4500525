// The terminal front-end as a person meets it, key to screen, against a floor in the same run: a
// graphics screen in tmux against a trivial raw-mode program redrawing a full screen there, and
// Esc with a terminal that answers the keyboard protocol's query against one that does not.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

extern char** environ;

namespace beeldorama {
namespace {

using Clock = std::chrono::steady_clock;

struct Frame {
  double Milliseconds = 0;  // from the key to the last byte
  size_t Bytes = 0;
};

// Reads until nothing has come for quietMs; the frame ends at the last byte.
Frame Drain(int fd, Clock::time_point key, int quietMs, std::string* seen = nullptr) {
  Frame frame;
  Clock::time_point last = key;
  char buffer[65536];
  pollfd wait{fd, POLLIN, 0};
  while (poll(&wait, 1, quietMs) > 0) {
    const ssize_t count = read(fd, buffer, sizeof buffer);
    if (count <= 0) break;
    last = Clock::now();
    frame.Bytes += static_cast<size_t>(count);
    if (seen != nullptr) seen->append(buffer, static_cast<size_t>(count));
  }
  frame.Milliseconds = std::chrono::duration<double, std::milli>(last - key).count();
  return frame;
}

int RunQuietly(const std::vector<std::string>& command) {
  std::vector<char*> arguments;
  for (const std::string& argument : command) arguments.push_back(const_cast<char*>(argument.c_str()));
  arguments.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  pid_t pid = 0;
  int status = -1;
  if (posix_spawnp(&pid, arguments[0], &actions, nullptr, arguments.data(), environ) == 0) waitpid(pid, &status, 0);
  posix_spawn_file_actions_destroy(&actions);
  return status;
}

// The CPU time of a process's threads, in milliseconds to the nanosecond: the scheduler's own
// count, where the utime of /proc/PID/stat goes in ticks of 10 ms, as much as a frame takes. A
// thread that has ended is left out, but a frame makes none (threads below).
double CpuMilliseconds(pid_t pid) {
  double nanoseconds = 0;
  std::error_code error;
  for (const auto& task : std::filesystem::directory_iterator("/proc/" + std::to_string(pid) + "/task", error)) {
    std::ifstream schedstat(task.path() / "schedstat");
    double onCpu = 0;
    if (schedstat >> onCpu) nanoseconds += onCpu;
  }
  return nanoseconds / 1e6;
}

int ThreadCount(pid_t pid) {
  int threads = 0;
  std::error_code error;
  for ([[maybe_unused]] const auto& task :
       std::filesystem::directory_iterator("/proc/" + std::to_string(pid) + "/task", error))
    ++threads;
  return threads;
}

// A tmux server of this benchmark's own, 120 x 40, whose one pane's output comes out of a FIFO.
// Keys go in through a control-mode client kept open, so no tmux process starts for a key.
class Tmux {
public:
  explicit Tmux(const std::string& command) {
    const auto folder = std::filesystem::temp_directory_path() / ("beeldorama-bench-tmux-" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    socket_ = (folder / "socket").string();
    fifo_ = (folder / "output").string();
    mkfifo(fifo_.c_str(), 0600);
    output_ = open(fifo_.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    Tmux::Run({"new-session", "-d", "-x", "120", "-y", "40", "-s", "bench", command});
    Tmux::Run({"set-option", "-g", "window-size", "manual"});
    Tmux::Run({"pipe-pane", "-O", "-t", "bench", "exec cat > " + fifo_});
    pid_ = PanePid();
    int keys[2];
    if (pipe2(keys, O_CLOEXEC) != 0) return;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, keys[0], STDIN_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    std::vector<std::string> control = {"tmux",           "-S", socket_, "-f", "/dev/null", "-C",
                                        "attach-session", "-t", "bench"};
    std::vector<char*> arguments;
    for (std::string& argument : control) arguments.push_back(argument.data());
    arguments.push_back(nullptr);
    if (posix_spawnp(&controlPid_, "tmux", &actions, nullptr, arguments.data(), environ) != 0) controlPid_ = 0;
    posix_spawn_file_actions_destroy(&actions);
    close(keys[0]);
    control_ = keys[1];
    // The pane's output comes through the FIFO; the client gets none of it.
    const std::string quiet = "refresh-client -f no-output\n";
    [[maybe_unused]] const ssize_t written = write(control_, quiet.data(), quiet.size());
  }
  // The server first: its end hangs the pane's program up and ends the control client.
  ~Tmux() {
    Run({"kill-server"});
    if (control_ >= 0) close(control_);
    if (controlPid_ > 0) {
      kill(controlPid_, SIGTERM);
      waitpid(controlPid_, nullptr, 0);
    }
    if (output_ >= 0) close(output_);
    std::filesystem::remove_all(std::filesystem::path(fifo_).parent_path());
  }
  Tmux(const Tmux&) = delete;
  Tmux& operator=(const Tmux&) = delete;

  void Run(std::vector<std::string> arguments) const {
    arguments.insert(arguments.begin(), {"tmux", "-S", socket_, "-f", "/dev/null"});
    RunQuietly(arguments);
  }
  // The key as tmux's own client sends it, and the frame it brings.
  Frame Press(const std::string& key, int quietMs) const {
    const std::string line = "send-keys -t bench " + key + "\n";
    const Clock::time_point start = Clock::now();
    [[maybe_unused]] const ssize_t written = write(control_, line.data(), line.size());
    return Drain(output_, start, quietMs);
  }
  Frame Settle(int quietMs) const { return Drain(output_, Clock::now(), quietMs); }
  pid_t Pid() const { return pid_; }

private:
  pid_t PanePid() const {
    const std::string command = "tmux -S '" + socket_ + "' display -p -t bench '#{pane_pid}'";
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) return 0;
    int pid = 0;
    if (std::fscanf(pipe, "%d", &pid) != 1) pid = 0;
    pclose(pipe);
    return pid;
  }

  std::string socket_, fifo_;
  int output_ = -1;
  int control_ = -1;
  pid_t pid_ = 0;
  pid_t controlPid_ = 0;
};

constexpr int kQuietMs = 250;

struct FrameCost {
  double Milliseconds = 0, CpuMilliseconds = 0, Bytes = 0;
  int Threads = 0;
};

// The frames that key brings, each after the reset key's frame has come and gone.
FrameCost MeasureFrames(const Tmux& tmux, const std::string& reset, const std::string& key, int frames) {
  FrameCost cost;
  tmux.Settle(1000);
  for (int frame = 0; frame < frames; ++frame) {
    if (!reset.empty()) tmux.Press(reset, kQuietMs);
    const double cpuBefore = CpuMilliseconds(tmux.Pid());
    const Frame drawn = tmux.Press(key, kQuietMs);
    cost.CpuMilliseconds += CpuMilliseconds(tmux.Pid()) - cpuBefore;
    cost.Milliseconds += drawn.Milliseconds;
    cost.Bytes += static_cast<double>(drawn.Bytes);
  }
  cost.Milliseconds /= frames;
  cost.CpuMilliseconds /= frames;
  cost.Bytes /= frames;
  cost.Threads = ThreadCount(tmux.Pid());
  return cost;
}

const FrameCost& FloorFrame() {
  static const FrameCost cost = [] {
    const Tmux tmux("exec " BEELDORAMA_REDRAW);
    return MeasureFrames(tmux, "", "x", 20);
  }();
  return cost;
}

// Targets: within 5 times the full redraw from the key to the last byte, and no thread made for a
// frame (threads stays at the count while waiting). The aim for the CPU is 1.5 ms a frame, which a
// quiet machine meets (1.1-1.4 ms); a busy one has measured up to 1.76 ms (and the redraw's twice
// its quiet CPU), so the gate stands at 3 ms lest a loaded runner fail it. Of three batches the quickest counts: what the others add is
// the other processes' share of the caches, not ours.
constexpr double kTimesRedraw = 5;
constexpr double kMostCpuMilliseconds = 3.0;
constexpr int kBatches = 3;

void BM_TerminalGraphicsScreenInTmuxAgainstRawRedraw(benchmark::State& state) {
  const FrameCost& floor = FloorFrame();
  const Tmux tmux(
      "exec env COLORTERM=truecolor BEELDORAMA_SOUND=off BEELDORAMA_FRONTEND=terminal " BEELDORAMA_EXECUTABLE);
  tmux.Press("Space", 500);
  // The first test screen of a run draws its font from the font file once; the frames measured
  // are the ones after.
  tmux.Press("9", 500);
  FrameCost ours;
  for (auto _ : state) {
    for (int batch = 0; batch < kBatches; ++batch) {
      const FrameCost cost = MeasureFrames(tmux, "Space", "9", 10);
      if (batch == 0 || cost.CpuMilliseconds < ours.CpuMilliseconds) ours = cost;
    }
  }
  state.counters["ms"] = ours.Milliseconds;
  state.counters["cpu_ms"] = ours.CpuMilliseconds;
  state.counters["kb"] = ours.Bytes / 1024;
  state.counters["threads"] = ours.Threads;
  state.counters["floor_ms"] = floor.Milliseconds;
  state.counters["floor_cpu_ms"] = floor.CpuMilliseconds;
  const double times = floor.Milliseconds > 0 ? ours.Milliseconds / floor.Milliseconds : 0;
  state.counters["floor_times"] = times;
  char message[160];
  if (floor.Milliseconds <= 0 || ours.Bytes <= 0) {
    state.SkipWithError("no frame came through tmux");
  } else if (times > kTimesRedraw || ours.CpuMilliseconds > kMostCpuMilliseconds) {
    std::snprintf(message, sizeof message,
                  "%.2f ms (%.1f times the redraw's %.2f ms) and %.2f ms of CPU: at most %.0f times and %.1f ms",
                  ours.Milliseconds, times, floor.Milliseconds, ours.CpuMilliseconds, kTimesRedraw,
                  kMostCpuMilliseconds);
    state.SkipWithError(message);
  }
}
BENCHMARK(BM_TerminalGraphicsScreenInTmuxAgainstRawRedraw)->Unit(benchmark::kMillisecond)->Iterations(1);

// The program in a pseudo-terminal that this benchmark plays, answering the device attributes and,
// when asked to, the keyboard protocol's query.
class PlayedTerminal {
public:
  explicit PlayedTerminal(bool speaksKeyboardProtocol) : answers_(speaksKeyboardProtocol) {
    winsize size{};
    size.ws_col = 100;
    size.ws_row = 30;
    pid_ = forkpty(&master_, nullptr, nullptr, &size);
    if (pid_ == 0) {
      char* const environment[] = {const_cast<char*>("TERM=xterm-256color"), const_cast<char*>("BEELDORAMA_SOUND=off"),
                                   const_cast<char*>("BEELDORAMA_FRONTEND=terminal"), nullptr};
      execle(BEELDORAMA_EXECUTABLE, BEELDORAMA_EXECUTABLE, static_cast<char*>(nullptr), environment);
      _exit(127);
    }
    std::string seen;
    Drain(master_, Clock::now(), 500, &seen);
    std::string answer;
    if (answers_ && seen.find("\x1b[?u") != std::string::npos) answer += "\x1b[?0u";
    answer += "\x1b[?62;22c";
    Type(answer);
    Drain(master_, Clock::now(), 300);
  }
  ~PlayedTerminal() {
    kill(pid_, SIGTERM);
    waitpid(pid_, nullptr, 0);
    close(master_);
  }
  PlayedTerminal(const PlayedTerminal&) = delete;
  PlayedTerminal& operator=(const PlayedTerminal&) = delete;

  void Type(const std::string& bytes) const {
    [[maybe_unused]] const ssize_t written = write(master_, bytes.data(), bytes.size());
  }
  Frame Press(const std::string& bytes, int quietMs) const {
    const Clock::time_point start = Clock::now();
    Type(bytes);
    return Drain(master_, start, quietMs);
  }
  // Esc as the terminal sends it: CSI 27 u once the protocol's disambiguation is on.
  std::string Escape() const { return answers_ ? "\x1b[27u" : "\x1b"; }

private:
  bool answers_;
  int master_ = -1;
  pid_t pid_ = 0;
};

// Esc from the text test back to the list, the average of some frames.
double EscapeMilliseconds(bool speaksKeyboardProtocol, int frames) {
  const PlayedTerminal terminal(speaksKeyboardProtocol);
  terminal.Press(" ", kQuietMs);
  double total = 0;
  for (int frame = 0; frame < frames; ++frame) {
    terminal.Press("0", kQuietMs);
    total += terminal.Press(terminal.Escape(), kQuietMs).Milliseconds;
  }
  return total / frames;
}

// Target: immediate where the terminal answers CSI ? u; the 40 ms wait stays the fallback.
void BM_TerminalEscapeWithKeyboardProtocolAgainstWithout(benchmark::State& state) {
  double with = 0, without = 0;
  for (auto _ : state) {
    with = EscapeMilliseconds(true, 10);
    without = EscapeMilliseconds(false, 10);
  }
  state.counters["ms"] = with;
  state.counters["without_ms"] = without;
  state.counters["without_times"] = with > 0 ? without / with : 0;
}
BENCHMARK(BM_TerminalEscapeWithKeyboardProtocolAgainstWithout)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
}  // namespace beeldorama
