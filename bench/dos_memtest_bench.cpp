// GEHEUGEN.COM at a 386SX-16's pace, DOSBox's `cycles=fixed 3000`: the whole video memory test
// of a VGA (256 KB in four planes) within 15 s and of a CGA (16 KB) within 1 s, from the BIOS
// tick counts read just before and after it. Each beside its floor, FLOOR.COM: the same march
// with the same backgrounds over the same memory in tight assembly, timed in the same session.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <future>
#include <map>
#include <string>

#include "tests/harness/DosBoxRun.h"

namespace beeldorama {
namespace {

namespace fs = std::filesystem;

constexpr double kTicksPerSecond = 1193182.0 / 65536.0;

struct MemoryBench {
  const char* Name;
  const char* Machine;
  const char* FloorArgument;
  double BoundSeconds;
};

constexpr MemoryBench kBenches[] = {
    {"Vga256k", "vgaonly", "V", 15.0},
    { "Cga16k",     "cga", "C",  1.0},
};

struct Timing {
  bool Ran = false;
  double Seconds = 0;
  double FloorSeconds = 0;
};

Timing Measure(const MemoryBench& bench) {
  const fs::path folder = fs::temp_directory_path() / "beeldorama-bench" / ("memtest-" + std::string(bench.Name));
  fs::create_directories(folder);
  testing::DosSessionOptions options;
  options.Machine = bench.Machine;
  options.Cycles = "fixed 3000";
  options.TimeoutSeconds = 120;
  options.PrepareDrive = [](const fs::path& drive) {
    fs::copy_file(BEELDORAMA_MEMTEST_PROGRAM, drive / "GEHEUGEN.COM");
    fs::copy_file(BEELDORAMA_MARCH_FLOOR, drive / "FLOOR.COM");
  };
  const testing::DosRun now{{}, {}, "FLOOR.COM T"};
  const testing::DosRun test{{}, {}, "GEHEUGEN.COM"};
  const testing::DosRun floor{{}, {}, std::string("FLOOR.COM ") + bench.FloorArgument};
  const testing::DosSession session = testing::RunDosSession(folder, {now, test, now, floor}, options);
  Timing timing;
  if (session.Runs.size() != 4 || session.Runs[1].Status != 0 || session.Runs[3].Status != 0) return timing;
  const long before = std::atol(session.Runs[0].Output.c_str());
  const long after = std::atol(session.Runs[2].Output.c_str());
  if (before <= 0 || after < before) return timing;
  timing.Ran = true;
  timing.Seconds = static_cast<double>(after - before) / kTicksPerSecond;
  timing.FloorSeconds = static_cast<double>(std::atol(session.Runs[3].Output.c_str())) / kTicksPerSecond;
  return timing;
}

// Both sessions side by side, once, when the first benchmark asks.
const std::map<std::string, Timing>& AllTimings() {
  static const std::map<std::string, Timing> timings = [] {
    std::map<std::string, std::future<Timing>> running;
    for (const MemoryBench& bench : kBenches)
      running[bench.Name] = std::async(std::launch::async, Measure, std::cref(bench));
    std::map<std::string, Timing> done;
    for (auto& [name, result] : running) done[name] = result.get();
    return done;
  }();
  return timings;
}

void BM_DosMemoryTest(benchmark::State& state, const MemoryBench* bench) {
  for (auto _ : state) {
    const Timing& timing = AllTimings().at(bench->Name);
    if (!timing.Ran) {
      state.SkipWithError("the session did not go through");
      break;
    }
    state.SetIterationTime(timing.Seconds);
    state.counters["floor_s"] = timing.FloorSeconds;
    if (timing.FloorSeconds > 0) state.counters["x_floor"] = timing.Seconds / timing.FloorSeconds;
    if (timing.Seconds > bench->BoundSeconds) {
      char message[128];
      std::snprintf(message, sizeof message, "%.2f s at cycles=fixed 3000, over %.0f s (floor %.2f s)", timing.Seconds,
                    bench->BoundSeconds, timing.FloorSeconds);
      state.SkipWithError(message);
      break;
    }
  }
}

const bool kRegistered = [] {
  for (const MemoryBench& bench : kBenches)
    benchmark::RegisterBenchmark((std::string("BM_DosMemoryTest3000/") + bench.Name).c_str(), BM_DosMemoryTest, &bench)
        ->UseManualTime()
        ->Iterations(1)
        ->Unit(benchmark::kMillisecond);
  return true;
}();

}  // namespace
}  // namespace beeldorama
