#include "host/sound/SpeakerStream.h"

#include <algorithm>
#include <cmath>

namespace beeldorama::host {

SpeakerStream::SpeakerStream(int sampleRate, int64_t latencySamples)
    : samplesPerNanosecond_(sampleRate / 1e9), latency_(latencySamples), wave_(sampleRate) {}

void SpeakerStream::SpeakerChanged(const pc::SpeakerEvent& event, pc::Nanoseconds now) {
  if (!event.On && !speakerOn_) return;
  // A sound after silence is placed anew, so the PC's clock and the audio device's never drift
  // apart from one sound to the next; within a sound the changes keep their exact distances.
  if (event.On && !speakerOn_ && endOfSound_ <= Rendered()) {
    anchorTime_ = now;
    anchorPosition_ = static_cast<double>(Rendered() + latency_);
  }
  speakerOn_ = event.On;
  const double position =
      anchorPosition_ + static_cast<double>((event.Time - anchorTime_).count()) * samplesPerNanosecond_;
  // Dropped only if the audio thread stood still for a second; the sound then is lost anyway.
  if (!Push({position, event.On, event.Divisor})) return;
  endOfSound_ = std::max(endOfSound_, static_cast<int64_t>(std::ceil(position)) + SquareWave::kKernelLength);
}

bool SpeakerStream::Push(const Change& change) {
  const uint32_t tail = tail_.load(std::memory_order_relaxed);
  if (tail - head_.load(std::memory_order_acquire) == kCapacity) return false;
  changes_[tail % kCapacity] = change;
  tail_.store(tail + 1, std::memory_order_release);
  return true;
}

void SpeakerStream::Render(float* out, int count) {
  int done = 0;
  while (done < count) {
    int span = count - done;
    const uint32_t head = head_.load(std::memory_order_relaxed);
    if (head != tail_.load(std::memory_order_acquire)) {
      const Change& change = changes_[head % kCapacity];
      const int64_t ahead = static_cast<int64_t>(std::ceil(change.Position)) - wave_.Position();
      if (ahead <= 0) {
        wave_.Apply(change.Position, change.On, change.Divisor);
        head_.store(head + 1, std::memory_order_release);
        continue;
      }
      span = static_cast<int>(std::min<int64_t>(span, ahead));
    }
    wave_.Render(out + done, span);
    done += span;
  }
  rendered_.store(wave_.Position(), std::memory_order_release);
}

}  // namespace beeldorama::host
