// Speed of the display service on the emulated PC: mode switches and a full text screen.
#include <benchmark/benchmark.h>

#include <memory>

#include "pc/EmulatedPc.h"
#include "platform/Platform.h"

namespace beeldorama {
namespace {

struct BenchPc {
  pc::ManualClock clock;
  pc::EmulatedPc machine{*pc::FindAdapter("vga"), {}, clock};
  std::unique_ptr<Platform> platform = std::make_unique<Platform>(machine);
};

// Target: under 50 us a switch.
void BM_SetScreenModeEveryMode(benchmark::State& state) {
  BenchPc bench;
  constexpr int16_t kModes[] = {0, 1, 2, 7, 8, 9, 11, 12};
  for (auto _ : state) {
    for (int16_t mode : kModes) bench.platform->Display.SetScreenMode(mode);
  }
  state.SetItemsProcessed(state.iterations() * 8);
}
BENCHMARK(BM_SetScreenModeEveryMode);

// Target: under 20 us for the 80 x 25 screen.
void BM_WriteFullTextScreen(benchmark::State& state) {
  BenchPc bench;
  DisplayService& display = bench.platform->Display;
  const Text line = bench.platform->Strings.RepeatCharacter(80, 'x');
  for (auto _ : state) {
    for (int16_t row = 1; row <= 25; ++row) {
      display.PlaceCursor(row, 1);
      display.WriteText(line);
    }
  }
}
BENCHMARK(BM_WriteFullTextScreen);

}  // namespace
}  // namespace beeldorama
