// The web page, key to frame: key 9 on the list of the VGA brings the 640 x 480 pattern onto the
// canvas in Chromium (tests/web/key-to-frame.mjs), against its floor in the same run: the native
// pattern and picture, here, plus the browser's own cost of putting a picture of that size on a
// canvas that changes size as the page's does between the list and the pattern.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "catalogue/RebuildCatalogue.h"
#include "host/screen/Picture.h"
#include "pc/EmulatedPc.h"
#include "testscreens/GraphicsTestPattern.h"

namespace beeldorama {
namespace {

double Median(std::vector<double> values) {
  if (values.empty()) return 0;
  std::nth_element(values.begin(), values.begin() + static_cast<long>(values.size() / 2), values.end());
  return values[values.size() / 2];
}

// The numbers of one array of the runner's JSON line, {"name": [1.5, 2, ...], ...}.
std::vector<double> JsonNumbers(const std::string& json, const std::string& name) {
  std::vector<double> numbers;
  const size_t key = json.find("\"" + name + "\":[");
  if (key == std::string::npos) return numbers;
  const char* at = json.c_str() + key + name.size() + 4;
  while (*at != ']' && *at != '\0') {
    char* end = nullptr;
    numbers.push_back(std::strtod(at, &end));
    if (end == at) break;
    at = *end == ',' ? end + 1 : end;
  }
  return numbers;
}

// The pattern drawn on a fresh screen and its picture made, as the page's program does for key 9.
double NativePatternAndPictureMilliseconds() {
  pc::ManualClock clock;
  pc::EmulatedPc machine(*pc::FindAdapter("vga"), {}, clock);
  auto platform = std::make_unique<Platform>(machine);
  ModeCatalogue catalogue{platform->Failures};
  ErrorTrap trap{catalogue};
  RebuildCatalogue(*platform, catalogue, trap);
  std::vector<double> spent;
  for (int round = 0; round < 31; ++round) {
    const auto start = std::chrono::steady_clock::now();
    platform->Display.SetScreenMode(0);
    platform->Display.SetScreenMode(12);
    GraphicsTestPattern(*platform, catalogue, 12);
    benchmark::DoNotOptimize(host::MakePicture(machine));
    spent.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
  }
  return Median(spent);
}

// Target: within 2 times the floor. Bound: 4 times, for now the page's frame costs the canvas
// twice what the bare canvas does, and its program three times the native one.
constexpr double kTimesFloor = 4;

void BM_PageKeyToPatternAgainstNativePatternAndPicture(benchmark::State& state) {
  std::string json;
  for (auto _ : state) {
    const std::string command =
        "node '" BEELDORAMA_SOURCE_DIR "/tests/web/key-to-frame.mjs' '" BEELDORAMA_BUILD_DIR "' 15 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) break;
    char buffer[4096];
    while (std::fgets(buffer, sizeof buffer, pipe) != nullptr) json += buffer;
    pclose(pipe);
  }
  const std::vector<double> pattern = JsonNumbers(json, "pattern"), canvas = JsonNumbers(json, "canvas");
  if (pattern.empty() || canvas.empty()) {
    state.SkipWithError(("the page did not run (build the target web): " + json.substr(0, 200)).c_str());
    return;
  }
  const double ours = Median(pattern), native = NativePatternAndPictureMilliseconds(), browser = Median(canvas);
  const double floor = native + browser;
  state.counters["ms"] = ours;
  state.counters["list_ms"] = Median(JsonNumbers(json, "list"));
  state.counters["native_ms"] = native;
  state.counters["canvas_ms"] = browser;
  state.counters["x_floor"] = ours / floor;
  state.counters["x_native"] = ours / native;
  if (ours > kTimesFloor * floor) {
    char message[160];
    std::snprintf(message, sizeof message,
                  "%.2f ms, %.1f times its floor of %.2f ms (native %.2f ms, canvas %.2f ms): at most %.0f times", ours,
                  ours / floor, floor, native, browser, kTimesFloor);
    state.SkipWithError(message);
  }
}
BENCHMARK(BM_PageKeyToPatternAgainstNativePatternAndPicture)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
}  // namespace beeldorama
