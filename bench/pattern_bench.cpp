// Speed of the graphics test pattern in each resolution, against writing every pixel once.
#include <benchmark/benchmark.h>

#include <memory>

#include "catalogue/RebuildCatalogue.h"
#include "pc/EmulatedPc.h"
#include "testscreens/GraphicsTestPattern.h"

namespace beeldorama {
namespace {

struct PatternRig {
  explicit PatternRig(const char* adapter) : machine(*pc::FindAdapter(adapter), {}, clock) {
    RebuildCatalogue(*platform, catalogue, trap);
  }
  pc::ManualClock clock;
  pc::EmulatedPc machine;
  std::unique_ptr<Platform> platform = std::make_unique<Platform>(machine);
  ModeCatalogue catalogue{platform->Failures};
  ErrorTrap trap{catalogue};
};

// Target for 640 x 480 (mode 12): under 2 ms, and under 4 times the reference below.
void BM_Pattern(benchmark::State& state, const char* adapter, int16_t mode) {
  PatternRig rig(adapter);
  for (auto _ : state) {
    rig.platform->Display.SetScreenMode(0);
    rig.platform->Display.SetScreenMode(mode);
    GraphicsTestPattern(*rig.platform, rig.catalogue, mode);
  }
}
BENCHMARK_CAPTURE(BM_Pattern, 320x200, "vga", 1)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Pattern, 640x200, "vga", 8)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Pattern, 720x348, "hercules", 3)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Pattern, 640x350, "vga", 9)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Pattern, 640x480, "vga", 12)->Unit(benchmark::kMicrosecond);

// The reference: every pixel of the 640 x 480 screen written once through the machine.
void BM_WriteEveryPixel640x480(benchmark::State& state) {
  PatternRig rig("vga");
  rig.platform->Display.SetScreenMode(12);
  Machine& machine = rig.machine;
  uint8_t colour = 0;
  for (auto _ : state) {
    ++colour;
    for (uint16_t y = 0; y < 480; ++y)
      for (uint16_t x = 0; x < 640; ++x) machine.WritePixel(x, y, colour);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_WriteEveryPixel640x480)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace beeldorama
