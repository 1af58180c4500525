// The PC speaker's square wave, band-limited: every edge is drawn as the step response of a
// windowed-sinc low-pass, so no harmonic above half the sample rate folds back as an alias.
#pragma once

#include <array>
#include <cstdint>

namespace beeldorama::host {

class SquareWave {
public:
  // Kernel length in samples; the sound comes out half of it after its position.
  static constexpr int kKernelLength = 64;
  static constexpr float kAmplitude = 0.3f;

  explicit SquareWave(int sampleRate);

  // The speaker turned on or off, or got a new timer divisor (0 counts as 65536), at a sample
  // position: in order, and no later than Position(), so that it comes before every sample it
  // changes. One that is already more than a sample past applies now.
  void Apply(double position, bool on, uint16_t divisor);
  // The next count samples.
  void Render(float* out, int count);
  // The index of the next sample Render writes.
  int64_t Position() const { return next_; }

private:
  static constexpr int kRingLength = 128;  // a power of two above the kernel length

  void Step(double position, float level);
  void StartCycle(double position);
  void Edge();
  double HalfCycle(bool high) const;
  bool Audible(uint32_t counts) const;

  double samplesPerCount_;
  int64_t next_ = 0;
  float level_ = 0.0f;  // the level after every step so far, before band-limiting
  std::array<float, kRingLength> residual_{};

  bool on_ = false;
  bool toggling_ = false;
  bool high_ = false;
  uint32_t counts_ = 0;         // the divisor of the half-cycles now running
  uint32_t pendingCounts_ = 0;  // a new divisor, loaded when the current half-cycle ends
  double nextEdge_ = 0.0;
};

}  // namespace beeldorama::host
