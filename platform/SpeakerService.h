// Tones on the PC speaker, queued and played from the timer interrupt while the program runs on.
#pragma once

#include "platform/FailureReporter.h"
#include "platform/Machine.h"

namespace beeldorama {

class SpeakerService final : public TimerHandler {
public:
  static constexpr int16_t kQueueCapacity = 32;
  // The timer runs this many times faster while tones play: a tone lasts whole steps of 1/32 tick.
  static constexpr uint16_t kStepsPerTick = 32;
  static constexpr uint32_t kTimerClockHz = 1193182;
  static constexpr int32_t kLowestFrequency = 37;
  static constexpr double kLongestDuration = 67108864.0;

  SpeakerService(Machine& machine, FailureReporter& failures) : machine_(machine), failures_(failures) {}

  // frequency in Hz, duration in clock ticks; a duration of 0 stops the sound.
  void SoundTone(int32_t frequency, double duration);
  int16_t Queued() const { return count_; }
  bool Playing() const { return playing_; }
  // Returns once every queued tone has played.
  void WaitUntilPlayedOut();
  // Stops the sound, empties the queue and gives the timer back to the BIOS.
  void Shutdown();

  void OnTimerInterrupt() override;

private:
  struct Tone {
    uint16_t Divisor;
    uint32_t Steps;
  };

  void StartNext();

  Machine& machine_;
  FailureReporter& failures_;
  Tone queue_[kQueueCapacity] = {};
  int16_t head_ = 0;
  int16_t count_ = 0;
  bool playing_ = false;
  bool handlerInstalled_ = false;
  uint32_t stepsLeft_ = 0;
};

}  // namespace beeldorama
