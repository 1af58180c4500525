// The speaker's changes on their way from the emulated PC to the audio thread: each is placed in
// the sample stream by its emulated time plus a small fixed latency, and handed over through a
// queue that neither side ever waits on.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>

#include "host/sound/SquareWave.h"
#include "pc/EmulatedPc.h"

namespace beeldorama::host {

class SpeakerStream {
public:
  // latency: how far ahead of the samples already rendered a new sound is placed; it must cover
  // the audio device's buffer and how late the PC reports a change.
  SpeakerStream(int sampleRate, int64_t latencySamples);

  // Main thread: a change of the speaker, reported at emulated time now.
  void SpeakerChanged(const pc::SpeakerEvent& event, pc::Nanoseconds now);
  // The sample after which everything reported so far has been rendered.
  int64_t EndOfSound() const { return endOfSound_; }
  bool SpeakerOn() const { return speakerOn_; }

  // Audio thread.
  void Render(float* out, int count);
  int64_t Rendered() const { return rendered_.load(std::memory_order_acquire); }

private:
  struct Change {
    double Position;
    bool On;
    uint16_t Divisor;
  };
  // The speaker changes at most once a timer step, some 580 times a second: a second's worth
  // covers any latency.
  static constexpr uint32_t kCapacity = 1024;

  bool Push(const Change& change);

  const double samplesPerNanosecond_;
  const int64_t latency_;

  // Written by the main thread only.
  bool speakerOn_ = false;
  double anchorPosition_ = 0.0;
  pc::Nanoseconds anchorTime_{0};
  int64_t endOfSound_ = 0;

  std::array<Change, kCapacity> changes_{};
  std::atomic<uint32_t> head_{0};  // next to read, advanced by the audio thread
  std::atomic<uint32_t> tail_{0};  // next to write, advanced by the main thread
  std::atomic<int64_t> rendered_{0};

  SquareWave wave_;  // the audio thread's alone
};

}  // namespace beeldorama::host
