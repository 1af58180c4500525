// BEELD.COM in DOSBox at a fixed 20,000 cycles a millisecond, which DOSBox keeps in step with real
// time: the 640 x 480 pattern from the key to the finished screen, by the BIOS tick counts of the
// two snapshots. Target: at most 1 s (the straightforward build of the program took 3.6 s).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "tests/DosBoxRun.h"

namespace beeldorama {
namespace {

constexpr double kTicksPerSecond = 1193182.0 / 65536.0;
constexpr double kBoundSeconds = 1.0;

long TicksOf(const std::filesystem::path& info) {
  std::ifstream stream(info);
  for (std::string line; std::getline(stream, line);)
    if (line.rfind("ticks=", 0) == 0) return std::stol(line.substr(6));
  return -1;
}

void BM_DosPattern640x480(benchmark::State& state) {
  const std::filesystem::path folder = std::filesystem::temp_directory_path() / "beeldorama-bench" / "dos-pattern";
  std::filesystem::create_directories(folder);
  for (auto _ : state) {
    testing::DosSessionOptions options;
    options.Machine = "vgaonly";
    options.Cycles = "fixed 20000";
    testing::DosRun run;
    run.Environment = {
        {     "BEELDORAMA_KEYS", "a 9 a Esc"},
        {"BEELDORAMA_SNAPSHOTS",      "SNAP"}
    };
    run.Before = {"mkdir SNAP"};
    const auto session = testing::RunDosSession(folder, {run}, options);
    // Snapshot 2 is the list the key was typed on, 3 the finished pattern.
    const long before = TicksOf(session.Drive / "SNAP" / "002.INF");
    const long after = TicksOf(session.Drive / "SNAP" / "003.INF");
    if (session.Runs[0].Status != 0 || before < 0 || after < before) {
      state.SkipWithError("the DOSBox run did not go through");
      return;
    }
    const double seconds = static_cast<double>(after - before) / kTicksPerSecond;
    state.SetIterationTime(seconds);
    state.counters["ticks"] = static_cast<double>(after - before);
    if (seconds > kBoundSeconds) state.SkipWithError("slower than 1 s");
  }
}
BENCHMARK(BM_DosPattern640x480)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace beeldorama
