// Speed of one main cycle: the catalogue built and probed, and the list drawn.
#include <benchmark/benchmark.h>

#include <memory>

#include "app/MainScreen.h"
#include "catalogue/RebuildCatalogue.h"
#include "pc/EmulatedPc.h"

namespace beeldorama {
namespace {

// Target: under 200 us on the VGA and on the MDA.
void BM_MainCycle(benchmark::State& state, const char* adapter) {
  pc::ManualClock clock;
  pc::EmulatedPc machine(*pc::FindAdapter(adapter), {}, clock);
  auto platform = std::make_unique<Platform>(machine);
  ModeCatalogue catalogue(platform->Failures);
  ErrorTrap trap(catalogue);
  for (auto _ : state) {
    RebuildCatalogue(*platform, catalogue, trap);
    MainScreen(*platform, catalogue);
  }
}
BENCHMARK_CAPTURE(BM_MainCycle, vga, "vga")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_MainCycle, mda, "mda")->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace beeldorama
