// The PC speaker heard through this computer's audio, for the front-ends a person uses. Where the
// sound is off or no audio device opens it stays silent; the PC's timing is the same either way.
//
// A front-end feeds it from PcHost::SpeakerChanged and lets it play out when the program ends:
//   SpeakerSound sound_{context.Options.Sound};
//   void SpeakerChanged(pc::EmulatedPc& pc, const pc::SpeakerEvent& e) override { sound_.SpeakerChanged(e,
//   pc.Time().Now()); } in Finish: sound_.PlayOut(pc.Time().Now());
// and, while it waits for input, wakes by pc.NextTimerDeadline() so the changes arrive in time.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

#include "pc/EmulatedPc.h"

namespace beeldorama::host {

class SdlAudioDevice;
class SpeakerStream;

class SpeakerSound {
public:
  // volume: 0 to 1, of the full level; nothing at all opens at 0.
  explicit SpeakerSound(bool enabled, double volume = 1.0);
  ~SpeakerSound();
  SpeakerSound(const SpeakerSound&) = delete;
  SpeakerSound& operator=(const SpeakerSound&) = delete;

  // now: the PC's clock when the change is reported, at or after event.Time.
  void SpeakerChanged(const pc::SpeakerEvent& event, pc::Nanoseconds now);
  // Returns once what has sounded until now has been heard; a tone still sounding ends at now.
  void PlayOut(pc::Nanoseconds now);
  bool Audible() const { return device_ != nullptr; }
  // The device is closed once a sound has been heard, and opened again for the next tone.
  bool Paused() const;

private:
  void PauseWhenHeard();

  std::unique_ptr<SpeakerStream> stream_;
  std::unique_ptr<SdlAudioDevice> device_;
  // Closing waits on a thread of its own, asleep while nothing is due: the front-ends sleep too.
  mutable std::mutex mutex_;
  std::condition_variable due_;
  bool paused_ = true;
  bool closing_ = false;
  std::optional<int64_t> pauseAfter_;  // the sample after which the last sound has been heard
  std::optional<std::chrono::steady_clock::time_point> pauseAt_;
  std::thread pauser_;
};

}  // namespace beeldorama::host
