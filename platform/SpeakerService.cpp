#include "platform/SpeakerService.h"

namespace beeldorama {

void SpeakerService::SoundTone(int32_t frequency, double duration) {
  if (frequency < kLowestFrequency || !(duration >= 0.0) || duration > kLongestDuration) {
    failures_.Report("SoundTone", kRefused);
    return;
  }
  if (duration == 0.0) {
    machine_.DisableInterrupts();
    count_ = 0;
    playing_ = false;
    machine_.SetSpeakerOn(false);
    machine_.EnableInterrupts();
    return;
  }
  if (!handlerInstalled_) {
    machine_.InstallTimerHandler(this, kStepsPerTick);
    handlerInstalled_ = true;
  }
  // Only the timer handler empties a full queue, so wait for it.
  while (count_ >= kQueueCapacity) machine_.TimerTicks();

  const double steps = duration * kStepsPerTick + 0.5;
  Tone tone;
  // Above the timer's own clock the divisor would be 0, which the timer counts as 65536.
  const uint32_t divisor = kTimerClockHz / static_cast<uint32_t>(frequency);
  tone.Divisor = static_cast<uint16_t>(divisor == 0 ? 1 : divisor);
  tone.Steps = steps < 1.0 ? 1u : static_cast<uint32_t>(steps);

  machine_.DisableInterrupts();
  queue_[(head_ + count_) % kQueueCapacity] = tone;
  ++count_;
  if (!playing_) StartNext();
  machine_.EnableInterrupts();
}

void SpeakerService::StartNext() {
  if (count_ == 0) {
    playing_ = false;
    machine_.SetSpeakerOn(false);
    return;
  }
  const Tone tone = queue_[head_];
  head_ = static_cast<int16_t>((head_ + 1) % kQueueCapacity);
  --count_;
  stepsLeft_ = tone.Steps;
  machine_.SetSpeakerDivisor(tone.Divisor);
  if (!playing_) machine_.SetSpeakerOn(true);
  playing_ = true;
}

void SpeakerService::OnTimerInterrupt() {
  if (!playing_) return;
  if (--stepsLeft_ == 0) StartNext();
}

void SpeakerService::WaitUntilPlayedOut() {
  while (playing_) machine_.TimerTicks();
}

void SpeakerService::Shutdown() {
  machine_.DisableInterrupts();
  count_ = 0;
  playing_ = false;
  machine_.SetSpeakerOn(false);
  machine_.EnableInterrupts();
  if (handlerInstalled_) machine_.InstallTimerHandler(nullptr, 1);
  handlerInstalled_ = false;
}

}  // namespace beeldorama
