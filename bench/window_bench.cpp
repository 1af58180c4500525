// Speed of the window's own work: the speaker's samples and a picture turned into texture pixels.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <vector>

#include "host/sound/SpeakerStream.h"
#include "host/sound/SquareWave.h"
#include "host/window/WindowPicture.h"

namespace beeldorama {
namespace {

constexpr int kRate = 48000;
constexpr int kBuffer = 512;  // as the audio device asks for them

// Target: under 1 ms for a second of sound, in the device's buffers. The argument is the timer
// divisor: the refusal beep's 200 Hz, and 4.4 kHz, whose many edges cost the most.
void BM_SpeakerOneSecond(benchmark::State& state) {
  const auto divisor = static_cast<uint16_t>(state.range(0));
  host::SpeakerStream stream(kRate, kBuffer);
  stream.SpeakerChanged({pc::Nanoseconds(0), true, divisor}, pc::Nanoseconds(0));
  std::vector<float> buffer(kBuffer);
  for (auto _ : state) {
    for (int done = 0; done < kRate; done += kBuffer) stream.Render(buffer.data(), kBuffer);
    benchmark::DoNotOptimize(buffer.data());
  }
}
BENCHMARK(BM_SpeakerOneSecond)->Arg(5965)->Arg(271)->Unit(benchmark::kMicrosecond);

// Target: well under the 2 ms that making the picture may take.
void BM_PictureToTexture(benchmark::State& state) {
  host::Picture picture;
  picture.Width = static_cast<int>(state.range(0));
  picture.Height = static_cast<int>(state.range(1));
  picture.Palette.assign(16, host::Rgb{0x55, 0xAA, 0xFF});
  picture.Pixels.resize(static_cast<size_t>(picture.Width) * picture.Height);
  for (size_t i = 0; i < picture.Pixels.size(); ++i) picture.Pixels[i] = static_cast<uint8_t>(i * 7 % 16);
  std::vector<uint32_t> texture(picture.Pixels.size());
  for (auto _ : state) {
    host::PictureToXrgb(picture, texture.data(), picture.Width * 4);
    benchmark::DoNotOptimize(texture.data());
  }
}
BENCHMARK(BM_PictureToTexture)->Args({640, 480})->Args({720, 400})->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace beeldorama
