// Speed of the graphics test pattern in every graphics mode on the emulated PC, each against its
// floor measured in the same run: the finished pattern written onto a cleared screen as tightly as
// a program that knew the picture could, every byte of the screen once and then each run of a line
// or a fill with one memset. Printed beside it: a loop writing every byte of the screen once.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

#include "catalogue/RebuildCatalogue.h"
#include "pc/EmulatedPc.h"
#include "testscreens/GraphicsTestPattern.h"

namespace beeldorama {
namespace {

struct PatternRig {
  explicit PatternRig(const char* adapter) : machine(*pc::FindAdapter(adapter), {}, clock) {
    RebuildCatalogue(*platform, catalogue, trap);
  }
  void Draw(int16_t mode) {
    platform->Display.SetScreenMode(0);
    platform->Display.SetScreenMode(mode);
    GraphicsTestPattern(*platform, catalogue, mode);
  }
  pc::ManualClock clock;
  pc::EmulatedPc machine;
  std::unique_ptr<Platform> platform = std::make_unique<Platform>(machine);
  ModeCatalogue catalogue{platform->Failures};
  ErrorTrap trap{catalogue};
};

struct ColourRun {
  size_t Offset, Length;
  uint8_t Colour;
};

// The finished pattern's runs, row by row, black left out: each a stretch of one colour that is
// all line or all fill, as the pattern paints them.
std::vector<ColourRun> PatternRuns(const char* adapter, int16_t mode) {
  PatternRig lines(adapter), pattern(adapter);
  lines.platform->Display.SetScreenMode(mode);
  DrawPatternLines(*lines.platform, lines.catalogue, mode);
  pattern.Draw(mode);
  const std::vector<uint8_t>& pixels = pattern.machine.Pixels();
  const std::vector<uint8_t>& line = lines.machine.Pixels();
  const size_t width = pattern.machine.Geometry().Width;
  const auto same = [&](size_t a, size_t b) { return pixels[a] == pixels[b] && (line[a] != 0) == (line[b] != 0); };
  std::vector<ColourRun> runs;
  for (size_t at = 0; at < pixels.size();) {
    size_t end = at + 1;
    while (end < pixels.size() && end % width != 0 && same(at, end)) ++end;
    if (pixels[at] != 0) runs.push_back({at, end - at, pixels[at]});
    at = end;
  }
  return runs;
}

template <typename Work>
double Microseconds(Work&& work) {
  const auto start = std::chrono::steady_clock::now();
  work();
  return std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count();
}

double Median(std::vector<double> values) {
  std::nth_element(values.begin(), values.begin() + static_cast<long>(values.size() / 2), values.end());
  return values[values.size() / 2];
}

// Target: every mode within 10 times its floor.
constexpr double kTimesFloor = 10;

void BM_Pattern(benchmark::State& state, const char* adapter, int16_t mode) {
  PatternRig rig(adapter);
  rig.Draw(mode);
  const std::vector<ColourRun> runs = PatternRuns(adapter, mode);
  std::vector<uint8_t> screen(rig.machine.Pixels().size());
  const auto floor = [&] {
    std::memset(screen.data(), 0, screen.size());
    for (const ColourRun& run : runs) std::memset(screen.data() + run.Offset, run.Colour, run.Length);
    benchmark::ClobberMemory();
  };
  uint8_t colour = 0;
  const auto everyByte = [&] {
    ++colour;
    for (uint8_t& pixel : screen) pixel = colour;
    benchmark::ClobberMemory();
  };
  for (auto _ : state) rig.Draw(mode);

  // The three side by side, turn about, so that a busy machine slows them alike.
  std::vector<double> ours, floors, everyBytes;
  for (int round = 0; round < 41; ++round) {
    ours.push_back(Microseconds([&] { rig.Draw(mode); }));
    floors.push_back(Microseconds(floor));
    everyBytes.push_back(Microseconds(everyByte));
  }
  const double times = Median(ours) / Median(floors);
  state.counters["floor_us"] = Median(floors);
  state.counters["x_floor"] = times;
  state.counters["every_byte_us"] = Median(everyBytes);
  state.counters["x_every_byte"] = Median(ours) / Median(everyBytes);
  if (times > kTimesFloor) {
    char message[120];
    std::snprintf(message, sizeof message, "%.0f us, %.1f times its floor of %.1f us (at most %.0f)", Median(ours),
                  times, Median(floors), kTimesFloor);
    state.SkipWithError(message);
  }
}
BENCHMARK_CAPTURE(BM_Pattern, 320x200_cga, "vga", 1)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Pattern, 640x200_cga, "vga", 2)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Pattern, 720x348, "hercules", 3)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Pattern, 320x200, "vga", 7)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Pattern, 640x200, "vga", 8)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Pattern, 640x350, "vga", 9)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Pattern, 640x350_mono, "ega-mono", 10)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Pattern, 640x480_mono, "vga", 11)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Pattern, 640x480, "vga", 12)->Unit(benchmark::kMicrosecond);

// Every pixel of the 640 x 480 screen written once through the machine, a call a pixel.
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
