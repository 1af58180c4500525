// The speaker's sound: the band-limited square wave, the changes placed in the sample stream by
// emulated time, and the refusal beep as the audio device receives it.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <numbers>
#include <string>
#include <thread>
#include <vector>

#include "host/sound/SdlAudio.h"
#include "host/sound/SpeakerSound.h"
#include "host/sound/SpeakerStream.h"
#include "host/sound/SquareWave.h"
#include "tests/harness/TestMachine.h"

namespace beeldorama {
namespace {

using host::SquareWave;
constexpr int kRate = 48000;
constexpr double kTimerClockHz = 1193182.0;
constexpr double kTickSeconds = 65536.0 / kTimerClockHz;

std::vector<float> Render(SquareWave& wave, int count) {
  std::vector<float> samples(static_cast<size_t>(count));
  wave.Render(samples.data(), count);
  return samples;
}

// Renders up to the change, as the stream does, then makes it.
void ApplyAt(SquareWave& wave, std::vector<float>& samples, double position, bool on, uint16_t divisor) {
  const std::vector<float> upTo = Render(wave, static_cast<int>(std::ceil(position) - wave.Position()));
  samples.insert(samples.end(), upTo.begin(), upTo.end());
  wave.Apply(position, on, divisor);
}

void RenderMore(SquareWave& wave, std::vector<float>& samples, int count) {
  const std::vector<float> more = Render(wave, count);
  samples.insert(samples.end(), more.begin(), more.end());
}

// Zero crossings from here on, past the ringing that comes ahead of the first edge.
constexpr size_t kAfterOnset = SquareWave::kKernelLength;

// The amplitude of one frequency in the samples, through a Hann window.
double Amplitude(const std::vector<float>& samples, double frequency) {
  double re = 0.0, im = 0.0;
  const size_t n = samples.size();
  for (size_t i = 0; i < n; ++i) {
    const double window = 0.5 - 0.5 * std::cos(2.0 * std::numbers::pi * i / (n - 1));
    const double phase = 2.0 * std::numbers::pi * frequency * i / kRate;
    re += samples[i] * window * std::cos(phase);
    im -= samples[i] * window * std::sin(phase);
  }
  return std::hypot(re, im);
}

// Sample positions, interpolated, where the signal crosses zero going up.
std::vector<double> RisingCrossings(const std::vector<float>& samples, size_t from = 0, size_t to = SIZE_MAX) {
  std::vector<double> crossings;
  for (size_t i = std::max<size_t>(from, 1); i < std::min(to, samples.size()); ++i)
    if (samples[i - 1] < 0.0f && samples[i] >= 0.0f)
      crossings.push_back(static_cast<double>(i - 1) + samples[i - 1] / (samples[i - 1] - samples[i]));
  return crossings;
}

// Every zero crossing, either way.
std::vector<double> Crossings(const std::vector<float>& samples, size_t from) {
  std::vector<double> crossings;
  for (size_t i = std::max<size_t>(from, 1); i < samples.size(); ++i)
    if ((samples[i - 1] < 0.0f) != (samples[i] < 0.0f))
      crossings.push_back(static_cast<double>(i - 1) + samples[i - 1] / (samples[i - 1] - samples[i]));
  return crossings;
}

struct SoundSpan {
  size_t First = 0, Last = 0;
  bool Found = false;
};

// The first and last sample louder than a fifth of the wave's amplitude, above the ringing of
// an edge.
SoundSpan Loud(const std::vector<float>& samples) {
  SoundSpan span;
  for (size_t i = 0; i < samples.size(); ++i) {
    if (std::fabs(samples[i]) < 0.2f * SquareWave::kAmplitude) continue;
    if (!span.Found) span.First = i;
    span.Last = i;
    span.Found = true;
  }
  return span;
}

TEST(SquareWaveTest, AToneHasTheTimersFrequencyAndNoAliases) {
  // 4403 Hz: its harmonics above 24 kHz would fold back far from the true ones.
  constexpr uint16_t kDivisor = 271;
  const double frequency = kTimerClockHz / kDivisor;
  SquareWave wave(kRate);
  wave.Apply(0.0, true, kDivisor);
  const std::vector<float> samples = Render(wave, kRate);

  const std::vector<double> rising = RisingCrossings(samples, kAfterOnset);
  ASSERT_GT(rising.size(), 4000u);
  const double measured = (rising.size() - 1) * static_cast<double>(kRate) / (rising.back() - rising.front());
  EXPECT_NEAR(measured, frequency, 0.01);

  const double fundamental = Amplitude(samples, frequency);
  EXPECT_NEAR(fundamental / (kRate / 4.0), 4.0 / std::numbers::pi * SquareWave::kAmplitude, 0.01);
  for (int harmonic = 7; harmonic < 60; harmonic += 2) {
    double alias = std::fmod(harmonic * frequency, kRate);
    if (alias > kRate / 2.0) alias = kRate - alias;
    EXPECT_LT(20.0 * std::log10(Amplitude(samples, alias) / fundamental), -80.0) << "harmonic " << harmonic;
  }
}

TEST(SquareWaveTest, ANewDivisorTakesOverWhenTheHalfCycleEnds) {
  constexpr uint16_t kFirst = 2711, kSecond = 1193;  // 440 Hz, then 1000 Hz
  const double firstHalf = kFirst / 2.0 * kRate / kTimerClockHz;
  const double secondHalf = kSecond / 2.0 * kRate / kTimerClockHz;
  SquareWave wave(kRate);
  std::vector<float> samples;
  wave.Apply(0.0, true, kFirst);
  ApplyAt(wave, samples, 1000.5, true, kSecond);  // mid-way through a half-cycle
  RenderMore(wave, samples, 2000);

  // No half-cycle is cut short or drawn out: the wave runs on without a click.
  const std::vector<double> crossings = Crossings(samples, kAfterOnset);
  ASSERT_GT(crossings.size(), 20u);
  int firstCount = 0, secondCount = 0;
  for (size_t i = 1; i < crossings.size(); ++i) {
    const double half = crossings[i] - crossings[i - 1];
    const bool first = std::fabs(half - firstHalf) < 0.5, second = std::fabs(half - secondHalf) < 0.5;
    EXPECT_TRUE(first || second) << "half-cycle of " << half << " samples at " << crossings[i];
    EXPECT_FALSE(first && secondCount > 0) << "the old tone came back at " << crossings[i];
    firstCount += first;
    secondCount += second;
  }
  EXPECT_GT(firstCount, 0);
  EXPECT_GT(secondCount, 0);
}

TEST(SquareWaveTest, SoundLastsFromOnToOffAndSilenceIsExact) {
  constexpr int kHalf = SquareWave::kKernelLength / 2;
  SquareWave wave(kRate);
  std::vector<float> samples;
  ApplyAt(wave, samples, 500.25, true, 5965);
  ApplyAt(wave, samples, 3140.25, false, 5965);
  RenderMore(wave, samples, 2000);

  const SoundSpan span = Loud(samples);
  ASSERT_TRUE(span.Found);
  EXPECT_NEAR(static_cast<double>(span.First), 500 + kHalf, 2.0);
  EXPECT_NEAR(static_cast<double>(span.Last), 3140 + kHalf, 2.0);
  for (size_t i = 0; i <= 500; ++i) ASSERT_EQ(samples[i], 0.0f) << i;
  for (size_t i = 3140 + 2 * kHalf + 1; i < samples.size(); ++i) ASSERT_EQ(samples[i], 0.0f) << i;
  for (float sample : samples) ASSERT_LT(std::fabs(sample), 1.25f * SquareWave::kAmplitude);
}

TEST(SquareWaveTest, ToneAboveHalfTheSampleRateIsSilence) {
  SquareWave wave(kRate);
  wave.Apply(0.0, true, 2);  // 597 kHz
  Render(wave, SquareWave::kKernelLength);
  for (float sample : Render(wave, 4800)) ASSERT_EQ(sample, 0.0f);
  wave.Apply(wave.Position(), true, 5965);  // and an audible one after it sounds at once
  EXPECT_TRUE(Loud(Render(wave, 480)).Found);
}

TEST(SpeakerStreamTest, ChangesKeepTheirDistancesAndAFreshSoundStartsAfterTheLatency) {
  constexpr int64_t kLatency = 1000;
  host::SpeakerStream stream(kRate, kLatency);
  std::vector<float> samples(4800);
  stream.Render(samples.data(), 4800);

  // A 200 Hz tone of 55 ms, reported 2 ms late at its end, then an immediate second one.
  using std::chrono::milliseconds;
  const pc::Nanoseconds start = std::chrono::seconds(7);
  stream.SpeakerChanged({start, true, 5965}, start);
  stream.SpeakerChanged({start + milliseconds(55), true, 2386}, start + milliseconds(57));
  stream.SpeakerChanged({start + milliseconds(110), false, 2386}, start + milliseconds(111));
  samples.assign(20000, 0.0f);
  stream.Render(samples.data(), 20000);
  const SoundSpan first = Loud(samples);
  ASSERT_TRUE(first.Found);
  const double delay = SquareWave::kKernelLength / 2.0;
  EXPECT_NEAR(static_cast<double>(first.First), kLatency + delay, 2.0);
  EXPECT_NEAR(static_cast<double>(first.Last), kLatency + 0.110 * kRate + delay, 2.0);
  EXPECT_LE(stream.EndOfSound(), stream.Rendered());

  // Long after, emulated time has run on far more than audio: the next sound is placed anew.
  const pc::Nanoseconds later = start + std::chrono::seconds(60);
  stream.SpeakerChanged({later, true, 5965}, later);
  stream.SpeakerChanged({later + milliseconds(10), false, 5965}, later + milliseconds(10));
  samples.assign(4000, 0.0f);
  stream.Render(samples.data(), 4000);
  const SoundSpan second = Loud(samples);
  ASSERT_TRUE(second.Found);
  EXPECT_NEAR(static_cast<double>(second.First), kLatency + delay, 2.0);
  EXPECT_NEAR(static_cast<double>(second.Last - second.First), 0.010 * kRate, 2.0);
}

TEST(SpeakerStreamTest, AChangeReportedTooLateSoundsAtOnce) {
  host::SpeakerStream stream(kRate, 100);
  const pc::Nanoseconds start{0};
  stream.SpeakerChanged({start, true, 5965}, start);
  std::vector<float> samples(4800);
  stream.Render(samples.data(), 4800);
  // The end of the tone only now: what was rendered stays, and the sound stops at once.
  stream.SpeakerChanged({start + std::chrono::milliseconds(10), false, 5965}, start + std::chrono::milliseconds(100));
  stream.Render(samples.data(), 4800);
  const SoundSpan tail = Loud(samples);
  ASSERT_TRUE(tail.Found);
  EXPECT_LE(tail.Last, static_cast<size_t>(SquareWave::kKernelLength));
}

// The whole program in a window on SDL's dummy video, its audio written to a file by SDL's disk
// driver: samples as they reached the device.
int RunWithDiskAudio(const std::filesystem::path& folder, const std::string& extra) {
  const std::string command = "cd '" + folder.string() +
                              "' && env -i PATH=/usr/bin:/bin SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=disk "
                              "SDL_DISKAUDIOFILE=audio.raw BEELDORAMA_FRONTEND=window " +
                              extra + " timeout 30 " BEELDORAMA_EXECUTABLE " >/dev/null 2>errors.txt";
  const int status = std::system(command.c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::vector<float> ReadSamples(const std::filesystem::path& path) {
  std::ifstream stream(path, std::ios::binary);
  std::vector<char> bytes((std::istreambuf_iterator<char>(stream)), std::istreambuf_iterator<char>());
  std::vector<float> samples(bytes.size() / sizeof(float));
  std::memcpy(samples.data(), bytes.data(), samples.size() * sizeof(float));
  return samples;
}

TEST(SpeakerSoundTest, TheRefusalBeepReachesTheAudioDeviceAt200HzForOneTick) {
  const std::filesystem::path folder = testing::TemporaryFolder("disk");
  // Mode 3 needs a Hercules card: refused on the VGA, with the beep.
  ASSERT_EQ(RunWithDiskAudio(folder, "'BEELDORAMA_KEYS=Space 3 Esc'"), 0);
  const std::vector<float> samples = ReadSamples(folder / "audio.raw");
  ASSERT_EQ(host::SdlAudioDevice::kWantedSampleRate, kRate);
  const SoundSpan beep = Loud(samples);
  ASSERT_TRUE(beep.Found) << samples.size() << " samples, all quiet";
  const double seconds = static_cast<double>(beep.Last - beep.First) / kRate;
  EXPECT_NEAR(seconds, kTickSeconds, 0.010);
  const std::vector<double> rising = RisingCrossings(samples, beep.First, beep.Last);
  ASSERT_GE(rising.size(), 5u);
  const double frequency = (rising.size() - 1) * static_cast<double>(kRate) / (rising.back() - rising.front());
  EXPECT_NEAR(frequency, 200.0, 4.0);
}

// The threads of this process: an open device has one of SDL's, paused or not.
int Threads() {
  const auto tasks = std::filesystem::directory_iterator("/proc/self/task");
  return static_cast<int>(std::distance(std::filesystem::begin(tasks), std::filesystem::end(tasks)));
}

// Between tones the audio device is closed, from before the first, and its thread gone; each tone
// opens it. (That the tone still sounds on time and whole is the disk driver's test above.)
TEST(SpeakerSoundTest, TheDeviceIsClosedWhileNothingSounds) {
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  host::SpeakerSound sound(true);
  ASSERT_TRUE(sound.Audible());
  EXPECT_TRUE(sound.Paused());
  const int closed = Threads();
  const auto untilPaused = [&sound] {
    for (int wait = 0; wait < 300 && !sound.Paused(); ++wait)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    return sound.Paused();
  };
  for (int tone = 0; tone < 2; ++tone) {
    SCOPED_TRACE(tone);
    const pc::Nanoseconds start = std::chrono::seconds(tone);
    sound.SpeakerChanged({start, true, 5965}, start);
    EXPECT_FALSE(sound.Paused());
    EXPECT_EQ(Threads(), closed + 1);
    sound.SpeakerChanged({start + std::chrono::milliseconds(55), false, 5965}, start + std::chrono::milliseconds(55));
    EXPECT_TRUE(untilPaused());
    EXPECT_EQ(Threads(), closed);
  }
  unsetenv("SDL_AUDIODRIVER");
}

// BEELDORAMA_VOLUME scales what reaches the device; at 0 none opens, as with the sound off.
TEST(SpeakerSoundTest, TheVolumeScalesTheBeepAndZeroOpensNoDevice) {
  const auto loudest = [](const std::filesystem::path& folder, const char* volume) {
    EXPECT_EQ(RunWithDiskAudio(folder, std::string("BEELDORAMA_VOLUME=") + volume + " 'BEELDORAMA_KEYS=Space 3 Esc'"), 0);
    float peak = 0.0f;
    for (float sample : ReadSamples(folder / "audio.raw")) peak = std::max(peak, std::abs(sample));
    return peak;
  };
  const float full = loudest(testing::TemporaryFolder("full"), "100");
  const float half = loudest(testing::TemporaryFolder("half"), "50");
  ASSERT_GT(full, 0.1f);
  EXPECT_NEAR(half / full, 0.5, 0.02);
  const std::filesystem::path silent = testing::TemporaryFolder("silent");
  ASSERT_EQ(RunWithDiskAudio(silent, "BEELDORAMA_VOLUME=0 'BEELDORAMA_KEYS=Space 3 Esc'"), 0);
  EXPECT_FALSE(std::filesystem::exists(silent / "audio.raw"));
}

TEST(SpeakerSoundTest, SoundOffOpensNoAudioDevice) {
  const std::filesystem::path folder = testing::TemporaryFolder("off");
  ASSERT_EQ(RunWithDiskAudio(folder, "BEELDORAMA_SOUND=off 'BEELDORAMA_KEYS=Space 3 Esc'"), 0);
  EXPECT_FALSE(std::filesystem::exists(folder / "audio.raw"));
}

TEST(SpeakerSoundTest, AHeadlessRunSleepsThroughItsBeepsInRealTime) {
  // Ten refused digits on the MDA: ten beeps of a tick, some 0.55 s.
  char program[] = BEELDORAMA_EXECUTABLE;
  char* const arguments[] = {program, nullptr};
  char frontEnd[] = "BEELDORAMA_FRONTEND=headless", adapter[] = "BEELDORAMA_ADAPTER=mda",
       keys[] = "BEELDORAMA_KEYS=x 1 1 1 1 1 1 1 1 1 1 Esc";
  char* const environment[] = {frontEnd, adapter, keys, nullptr};
  const auto start = std::chrono::steady_clock::now();
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    execve(program, arguments, environment);
    _exit(127);
  }
  int status = 0;
  rusage usage{};
  ASSERT_EQ(wait4(child, &status, 0, &usage), child);
  const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  const double processor = static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
                           static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_GE(wall, 10 * kTickSeconds * 0.95);
  // Spinning would use the processor all the while; a sleeping run, a small part of it.
  EXPECT_LT(processor, wall / 3) << processor << " s of processor time in " << wall << " s";
}

}  // namespace
}  // namespace beeldorama
