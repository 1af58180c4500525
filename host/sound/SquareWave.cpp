#include "host/sound/SquareWave.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace beeldorama::host {
namespace {

constexpr double kTimerClockHz = 1193182.0;
constexpr int kPhases = 64;  // sub-sample positions of an edge, interpolated between
constexpr int kLength = SquareWave::kKernelLength;
// Kaiser window for about 70 dB of stop band; the cut-off leaves the transition band just
// below half the sample rate, so the pass band reaches about 0.43 of it.
constexpr double kKaiserBeta = 6.76;
constexpr double kCutOff = 0.466;

double BesselI0(double x) {
  double sum = 1.0, term = 1.0;
  for (int k = 1; term > 1e-12 * sum; ++k) {
    term *= (x / (2.0 * k)) * (x / (2.0 * k));
    sum += term;
  }
  return sum;
}

// Rows of the band-limited step minus the ideal one, for an edge that lies the row's fraction
// of a sample before the first sample it touches.
struct StepTable {
  float Rows[kPhases + 1][kLength];

  StepTable() {
    constexpr int kFine = 16;  // integration points between two table phases
    constexpr int kPoints = kLength * kPhases * kFine;
    std::vector<double> cumulative(kPoints + 1, 0.0);
    const auto impulse = [](double x) {
      const double u = 2.0 * x / kLength - 1.0;
      const double window = BesselI0(kKaiserBeta * std::sqrt(std::max(0.0, 1.0 - u * u))) / BesselI0(kKaiserBeta);
      const double t = 2.0 * kCutOff * (x - kLength / 2.0);
      const double sinc = t == 0.0 ? 1.0 : std::sin(std::numbers::pi * t) / (std::numbers::pi * t);
      return window * sinc;
    };
    const double dx = 1.0 / (kPhases * kFine);
    double previous = impulse(0.0);
    for (int i = 1; i <= kPoints; ++i) {
      const double value = impulse(i * dx);
      cumulative[i] = cumulative[i - 1] + 0.5 * (previous + value) * dx;
      previous = value;
    }
    const double total = cumulative[kPoints];
    for (int phase = 0; phase <= kPhases; ++phase)
      for (int j = 0; j < kLength; ++j) {
        const int index = std::min(kPoints, (j * kPhases + phase) * kFine);
        Rows[phase][j] = static_cast<float>(cumulative[index] / total - 1.0);
      }
  }
};

const StepTable& Steps() {
  static const StepTable table;
  return table;
}

}  // namespace

SquareWave::SquareWave(int sampleRate) : samplesPerCount_(sampleRate / kTimerClockHz) { Steps(); }

bool SquareWave::Audible(uint32_t counts) const { return counts * samplesPerCount_ > 2.0; }

// Counter 2 in mode 3 keeps its output high for the larger half of an odd divisor.
double SquareWave::HalfCycle(bool high) const { return (high ? (counts_ + 1) / 2 : counts_ / 2) * samplesPerCount_; }

void SquareWave::Step(double position, float level) {
  const float delta = level - level_;
  if (delta == 0.0f) return;
  level_ = level;
  const double first = std::ceil(position);
  const double phase = (first - position) * kPhases;
  const int row = std::min(kPhases - 1, static_cast<int>(phase));
  const float fraction = static_cast<float>(phase - row);
  const float* a = Steps().Rows[row];
  const float* b = Steps().Rows[row + 1];
  // Two straight runs around the ring's end, so the loops vectorise.
  const auto start = static_cast<int>(static_cast<int64_t>(first) & (kRingLength - 1));
  const int firstRun = std::min(kLength, kRingLength - start);
  float* run = residual_.data() + start;
  for (int j = 0; j < firstRun; ++j) run[j] += delta * (a[j] + fraction * (b[j] - a[j]));
  run = residual_.data() - firstRun;
  for (int j = firstRun; j < kLength; ++j) run[j] += delta * (a[j] + fraction * (b[j] - a[j]));
}

void SquareWave::StartCycle(double position) {
  if (!Audible(counts_)) {
    // Above half the sample rate every harmonic is filtered away: what is left is silence.
    toggling_ = false;
    Step(position, 0.0f);
    return;
  }
  toggling_ = true;
  high_ = true;
  Step(position, kAmplitude);
  nextEdge_ = position + HalfCycle(true);
}

void SquareWave::Edge() {
  const double at = nextEdge_;
  if (pendingCounts_ != counts_) {
    counts_ = pendingCounts_;
    if (!Audible(counts_)) {
      toggling_ = false;
      Step(at, 0.0f);
      return;
    }
  }
  high_ = !high_;
  Step(at, high_ ? kAmplitude : -kAmplitude);
  nextEdge_ = at + HalfCycle(high_);
}

void SquareWave::Apply(double position, bool on, uint16_t divisor) {
  // A step must neither reach back into samples already written nor change one before it.
  if (position <= static_cast<double>(next_ - 1) || position > static_cast<double>(next_))
    position = static_cast<double>(next_);
  while (toggling_ && nextEdge_ <= position) Edge();
  const uint32_t counts = divisor == 0 ? 65536u : divisor;
  if (!on) {
    on_ = false;
    toggling_ = false;
    Step(position, 0.0f);
    return;
  }
  if (!on_) {
    on_ = true;
    counts_ = pendingCounts_ = counts;
    StartCycle(position);
    return;
  }
  // A new divisor while the speaker sounds: the timer loads it when the current half-cycle ends,
  // so the wave goes on without a break.
  pendingCounts_ = counts;
  if (!toggling_) {
    counts_ = counts;
    StartCycle(position);
  }
}

void SquareWave::Render(float* out, int count) {
  const int64_t end = next_ + count;
  while (next_ < end) {
    int64_t spanEnd = end;
    if (toggling_) {
      const auto firstTouched = static_cast<int64_t>(std::ceil(nextEdge_));
      if (firstTouched <= next_) {
        Edge();
        continue;
      }
      spanEnd = std::min(spanEnd, firstTouched);
    }
    while (next_ < spanEnd) {
      const auto start = static_cast<int>(next_ & (kRingLength - 1));
      const int run = static_cast<int>(std::min<int64_t>(spanEnd - next_, kRingLength - start));
      float* residual = residual_.data() + start;
      for (int j = 0; j < run; ++j) {
        out[j] = level_ + residual[j];
        residual[j] = 0.0f;
      }
      out += run;
      next_ += run;
    }
  }
}

}  // namespace beeldorama::host
