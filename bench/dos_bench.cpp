// BEELD.COM at a 386SX-16's pace: DOSBox's `cycles=fixed 3000` with core=normal, where DOSBox keeps
// emulated time in step with real time. Every graphics test screen on every adapter, from the key
// to the finished screen: its snapshot's BIOS tick count minus the main list's before it. Each is
// printed with its floor, the time a tight assembly routine takes to draw exactly the same pixels
// (clear, Bresenham lines straight into video memory, a scan-line span fill with edge masks),
// measured once the same way; 0 where none was measured. The goal is twice the floor; each screen's
// bound is that goal where the program reaches it, else the time it reaches with a tick to spare,
// and a screen slower than its bound fails. The MCGA, the 64 KB EGA and the EGA on a mono monitor
// are DOSBox-X's machines, without a floor.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <future>
#include <map>
#include <string>
#include <vector>

#include "tests/harness/DosBoxRun.h"

namespace beeldorama {
namespace {

namespace fs = std::filesystem;
using testing::DosPeer;

constexpr double kTicksPerSecond = 1193182.0 / 65536.0;
constexpr double kGoalTimesFloor = 2.0;

struct Screen {
  const char* Key;      // on the main list
  const char* Name;     // of the benchmark
  double FloorSeconds;  // 0: not measured
  double BoundSeconds;  // the slowest that passes
};

// One walk a machine: the main list, each screen's key, back to the list, and Esc at the end.
struct Walk {
  const char* Name;
  DosPeer Peer;
  const char* Machine;
  std::vector<std::string> Configuration;
  std::vector<Screen> Screens;
  // The BIOS put in mode 7 first, so that the EGA takes a mono monitor.
  bool MonoFirst = false;
};

// mov ax,7 / int 10h / ret
const std::vector<char> kMonoFirstProgram = {'\xB8', '\x07', '\x00', '\xCD', '\x10', '\xC3'};

// clang-format off
// The bounds: twice the floor where it is reached in every run (11h, 12h: 13 or 14 ticks, as the
// tick falls), else the most the program was seen to take with a tick (55 ms) to spare (0Eh takes 7
// or 8 ticks, on either side of its goal).
const std::vector<Walk> kWalks = {
    {"hercules", DosPeer::DosBox,  "hercules", {},
     {{"3", "Hercules720x348", 0.26, 0.72}}},
    {"cga",      DosPeer::DosBox,  "cga",      {},
     {{"1", "Cga320x200_05h", 0.17, 0.66}, {"2", "Cga640x200_06h", 0.16, 0.50}}},
    {"ega",      DosPeer::DosBox,  "ega",      {},
     {{"4", "Ega320x200_0Dh", 0.15, 0.39}, {"5", "Ega640x200_0Eh", 0.21, 0.50}, {"6", "Ega640x350_10h", 0.30, 0.72}}},
    {"vga",      DosPeer::DosBox,  "vgaonly",  {},
     {{"8", "Vga640x480_11h", 0.39, 0.78}, {"9", "Vga640x480_12h", 0.39, 0.78}}},
    {"mcga",     DosPeer::DosBoxX, "mcga",     {},
     {{"8", "Mcga640x480_11h", 0, 0.83}}},
    {"ega64",    DosPeer::DosBoxX, "ega",      {"[dosbox]", "vmemsize=0", "vmemsizekb=64"},
     {{"6", "Ega64k640x350_10h", 0, 0.77}}},
    {"ega-mono", DosPeer::DosBoxX, "ega",      {},
     {{"7", "EgaMono640x350_0Fh", 0, 0.66}}, true},
};
// clang-format on

long TicksOf(const fs::path& info) {
  std::ifstream stream(info);
  for (std::string line; std::getline(stream, line);)
    if (line.rfind("ticks=", 0) == 0) return std::stol(line.substr(6));
  return -1;
}

// Each screen's time in ticks, in the order walked; empty when the run did not go through.
using ScreenTicks = std::vector<long>;

ScreenTicks RunWalk(const Walk& walk) {
  std::string keys = "a";
  for (const Screen& screen : walk.Screens) keys += std::string(" ") + screen.Key + " a";
  keys += " Esc";
  const fs::path folder = fs::temp_directory_path() / "beeldorama-bench" / ("dos-" + std::string(walk.Name));
  fs::create_directories(folder);
  testing::DosSessionOptions options;
  options.Peer = walk.Peer;
  options.Machine = walk.Machine;
  options.Cycles = "fixed 3000";
  options.Configuration = walk.Configuration;
  options.TimeoutSeconds = 600;
  testing::DosRun run;
  run.Environment = {
      {     "BEELDORAMA_KEYS",   keys},
      {"BEELDORAMA_SNAPSHOTS", "SNAP"}
  };
  run.Before = {"mkdir SNAP"};
  if (walk.MonoFirst) {
    options.PrepareDrive = [](const fs::path& drive) {
      std::ofstream(drive / "MONO.COM", std::ios::binary).write(kMonoFirstProgram.data(), kMonoFirstProgram.size());
    };
    run.Before.push_back("MONO.COM");
  }
  const testing::DosSession session = testing::RunDosSession(folder, {run}, options);
  if (session.Runs.empty() || session.Runs[0].Status != 0) return {};
  // Snapshots: title, list, then each screen and the list after it.
  ScreenTicks ticks;
  const fs::path snapshots = session.Drive / "SNAP" / "RUN001";
  for (size_t i = 0; i < walk.Screens.size(); ++i) {
    char before[16], after[16];
    std::snprintf(before, sizeof before, "%03zu.INF", 2 + 2 * i);
    std::snprintf(after, sizeof after, "%03zu.INF", 3 + 2 * i);
    const long start = TicksOf(snapshots / before);
    const long end = TicksOf(snapshots / after);
    if (start < 0 || end < start || !fs::exists(snapshots / (std::string(after, 3) + ".PNG"))) return {};
    ticks.push_back(end - start);
  }
  return ticks;
}

// The walks run side by side, once, when the first benchmark asks.
const std::map<std::string, ScreenTicks>& AllWalks() {
  static const std::map<std::string, ScreenTicks> walks = [] {
    std::map<std::string, std::future<ScreenTicks>> running;
    for (const Walk& walk : kWalks) {
      if (walk.Peer == DosPeer::DosBoxX && !testing::DosBoxXMissing().empty()) continue;
      running[walk.Name] = std::async(std::launch::async, RunWalk, std::cref(walk));
    }
    std::map<std::string, ScreenTicks> done;
    for (auto& [name, result] : running) done[name] = result.get();
    return done;
  }();
  return walks;
}

void BM_DosScreen(benchmark::State& state, const Walk* walk, size_t index) {
  for (auto _ : state) {
    const auto& walks = AllWalks();
    const auto found = walks.find(walk->Name);
    if (found == walks.end()) {
      state.SkipWithError(("DOSBox-X is missing: " + testing::DosBoxXMissing()).c_str());
      return;
    }
    if (found->second.size() <= index) {
      state.SkipWithError("the run did not go through");
      return;
    }
    const double seconds = static_cast<double>(found->second[index]) / kTicksPerSecond;
    state.SetIterationTime(seconds);
    const Screen& screen = walk->Screens[index];
    state.counters["ticks"] = static_cast<double>(found->second[index]);
    state.counters["floor_s"] = screen.FloorSeconds;
    state.counters["bound_s"] = screen.BoundSeconds;
    if (screen.FloorSeconds > 0) {
      state.counters["x_floor"] = seconds / screen.FloorSeconds;
      state.counters["goal_s"] = kGoalTimesFloor * screen.FloorSeconds;
    }
    if (seconds > screen.BoundSeconds) {
      // A failed benchmark prints no counters: its figures go in the message.
      char message[128];
      std::snprintf(message, sizeof message, "%.2f s at cycles=fixed 3000, over its bound of %.2f s (floor %.2f s)",
                    seconds, screen.BoundSeconds, screen.FloorSeconds);
      state.SkipWithError(message);
    }
  }
}

const bool kRegistered = [] {
  for (const Walk& walk : kWalks)
    for (size_t i = 0; i < walk.Screens.size(); ++i)
      benchmark::RegisterBenchmark((std::string("BM_DosScreen3000/") + walk.Screens[i].Name).c_str(), BM_DosScreen,
                                   &walk, i)
          ->UseManualTime()
          ->Iterations(1)
          ->Unit(benchmark::kMillisecond);
  return true;
}();

}  // namespace
}  // namespace beeldorama
