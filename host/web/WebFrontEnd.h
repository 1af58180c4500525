// The emulated PC on a web page: the picture on its canvas, the page's keys, the speaker through
// Web Audio. The program runs on the page's clock and sleeps while it waits.
#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "host/FrontEnd.h"
#include "host/KeyWait.h"
#include "host/screen/Picture.h"
#include "host/script/PcKeyboard.h"
#include "host/sound/SpeakerStream.h"

namespace beeldorama::host {

// The status of a run the page ended to start another.
inline constexpr uint8_t kRestartStatus = 254;

class WebFrontEnd final : public FrontEnd, private KeyWait {
public:
  WebFrontEnd(MonitorTint tint, bool sound);

  void KeysArrived(pc::EmulatedPc& pc) override;
  void KeyboardEmpty(pc::EmulatedPc& pc) override;
  void TimerPolled(pc::EmulatedPc& pc) override;
  void Working(pc::EmulatedPc& pc) override;
  void SpeakerChanged(pc::EmulatedPc& pc, const pc::SpeakerEvent& event) override;
  void Finish(pc::EmulatedPc& pc, RunResult& result) override;

  // From the page, while the program sleeps; it takes them when it wakes.
  void KeyDown(KeyPosition position, const HeldKeys& held);
  void KeyUp(KeyPosition position);
  void FocusLost() { typematic_.Stop(); }
  void SetTint(MonitorTint tint);
  void SetSound(bool on);
  void AudioStarted(int sampleRate);
  void Restart() { restart_ = true; }
  // What the picture on the page shows, for the name of a saved one.
  const std::string& ShownName() const { return shown_.Name; }

private:
  struct KeyPress {
    KeyPosition Position;
    HeldKeys Held;
  };

  void Present(const pc::EmulatedPc& pc);
  // The screen's words to the page, for a screen reader, when they change.
  void Describe(const pc::EmulatedPc& pc);
  bool TypePending(pc::EmulatedPc& pc);
  bool TypeArrived(pc::EmulatedPc& pc) override;
  std::optional<Keystroke> RepeatedKeystroke(int key) override;
  void Idle(pc::EmulatedPc& pc) override;
  bool Sleep(pc::EmulatedPc& pc, std::optional<pc::Nanoseconds> left) override;
  void StopWhenRestarted() const;
  void FeedSound();

  MonitorTint tint_;
  bool sound_;
  bool restart_ = false;
  bool redraw_ = false;

  uint64_t shownVersion_ = ~uint64_t{0};
  Picture shown_;
  std::vector<uint32_t> rgba_;
  std::string describedText_;
  std::optional<pc::Nanoseconds> lastWorkingFrame_;

  std::deque<KeyPress> pending_;
  HeldKeys held_;

  int sampleRate_ = 0;  // 0 until the page may play sound
  std::unique_ptr<SpeakerStream> stream_;
  int64_t streamStart_ = 0;  // the audio clock's sample where the stream's sample 0 plays
  std::vector<float> samples_;
};

}  // namespace beeldorama::host
