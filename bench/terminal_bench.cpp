// Speed of the terminal front-end's drawing: a text screen into escape sequences, a graphics
// screen into chafa's symbols.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "host/screen/MonitorPalette.h"
#include "host/terminal/PictureRenderer.h"
#include "host/terminal/TextRenderer.h"

namespace beeldorama {
namespace {

// Every cell different from the one before, in character and in attribute.
std::vector<CharacterCell> TextScreenNumber(int number) {
  std::vector<CharacterCell> cells(80 * 25);
  for (size_t index = 0; index < cells.size(); ++index)
    cells[index] = {static_cast<uint8_t>(32 + (index + number) % 200),
                    static_cast<uint8_t>((index * 7 + number) % 256)};
  return cells;
}

host::LookTable SixteenColourLooks() {
  host::LookTable looks;
  for (size_t attribute = 0; attribute < looks.size(); ++attribute)
    looks[attribute] = {host::kPcColours[attribute & 15], host::kPcColours[attribute >> 4 & 7], false,
                        attribute >= 128};
  return looks;
}

// Target: under 200 us for a fully changed 80 x 25 screen.
void BM_TerminalFullyChangedTextScreen(benchmark::State& state) {
  host::TextRenderer renderer(SixteenColourLooks(), host::ColourDepth::Direct);
  const std::vector<CharacterCell> screens[] = {TextScreenNumber(0), TextScreenNumber(1)};
  const host::TerminalSize size{100, 30};
  std::string out;
  int frame = 0;
  renderer.Render({80, 25, 1, screens[1], std::nullopt}, size, out);
  for (auto _ : state) {
    out.clear();
    renderer.Render({80, 25, 1, screens[frame++ % 2], std::nullopt}, size, out);
    benchmark::DoNotOptimize(out.data());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(out.size()));
}
BENCHMARK(BM_TerminalFullyChangedTextScreen)->Unit(benchmark::kMicrosecond);

// Bands of the sixteen colours crossed by diagonal lines, shifted a little each frame.
host::Picture GraphicsScreenNumber(int number) {
  host::Picture picture{
      640, 480, std::vector<uint8_t>(640 * 480), {host::kPcColours.begin(), host::kPcColours.end()}, ""
  };
  for (int y = 0; y < 480; ++y)
    for (int x = 0; x < 640; ++x)
      picture.Pixels[static_cast<size_t>(y * 640 + x)] =
          static_cast<uint8_t>((x + y + number) % 97 < 2 ? 15 : (x / 40 + y / 60 + number) % 16);
  return picture;
}

// Target: under 30 ms for a 640 x 480 screen.
void BM_TerminalGraphicsScreenToSymbols(benchmark::State& state) {
  host::PictureRenderer renderer(host::PictureProtocol::Symbols, host::ColourDepth::Direct);
  const host::Picture screens[] = {GraphicsScreenNumber(0), GraphicsScreenNumber(1)};
  const host::TerminalSize size{160, 50};
  std::string out;
  int frame = 0;
  for (auto _ : state) {
    out.clear();
    renderer.Render(screens[frame++ % 2], size, out);
    benchmark::DoNotOptimize(out.data());
  }
}
BENCHMARK(BM_TerminalGraphicsScreenToSymbols)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace beeldorama
