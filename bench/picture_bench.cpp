// Speed of the picture of a screen, which every snapshot, window frame and terminal frame draws.
#include <benchmark/benchmark.h>

#include <string>

#include "host/screen/FontLoader.h"
#include "host/screen/Picture.h"
#include "pc/EmulatedPc.h"

namespace beeldorama {
namespace {

const pc::FontSet& Fonts() {
  static const pc::FontSet fonts = [] {
    std::string error;
    return host::LoadAdapterFonts(error).value_or(pc::FontSet{});
  }();
  return fonts;
}

struct BenchPc {
  pc::ManualClock clock;
  pc::EmulatedPc machine{*pc::FindAdapter("vga"), {}, clock, &Fonts()};
};

// Target: under 2 ms for the 640 x 480 sixteen-colour screen.
void BM_Picture640x480Graphics(benchmark::State& state) {
  BenchPc bench;
  bench.machine.SetVideoMode(PcVideoMode::Vga640x480);
  for (uint16_t y = 0; y < 480; ++y)
    for (uint16_t x = 0; x < 640; x += 16)
      bench.machine.FillPixelRun(y, x, x + 15, static_cast<uint8_t>((x / 16 + y) % 16));
  for (auto _ : state) benchmark::DoNotOptimize(host::MakePicture(bench.machine));
}
BENCHMARK(BM_Picture640x480Graphics)->Unit(benchmark::kMicrosecond);

// Target: under 2 ms for the 80 x 25 screen in 9 x 16 cells (720 x 400), every cell a character.
void BM_Picture720x400Text(benchmark::State& state) {
  BenchPc bench;
  for (uint8_t row = 0; row < 25; ++row)
    for (uint8_t column = 0; column < 80; ++column)
      bench.machine.WriteCell(row, column,
                              {static_cast<uint8_t>(row * 80 + column), static_cast<uint8_t>(column + row)});
  for (auto _ : state) benchmark::DoNotOptimize(host::MakePicture(bench.machine));
}
BENCHMARK(BM_Picture720x400Text)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace beeldorama
