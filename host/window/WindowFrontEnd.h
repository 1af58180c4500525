// The emulated PC in a window of its own: the screen as its monitor shows it, the keys by their
// place on the keyboard, the speaker through the audio device. Sleeps while nothing happens.
#pragma once

#include <SDL_events.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "host/FrontEnd.h"
#include "host/KeyWait.h"
#include "host/VisualBell.h"
#include "host/screen/Picture.h"
#include "host/script/ScriptedRun.h"
#include "host/sound/SpeakerSound.h"
#include "host/window/EventWait.h"
#include "host/window/SdlWindow.h"

namespace beeldorama::host {

// Closing the window ends the run as Ctrl+C would: as if by SIGINT.
inline constexpr uint8_t kWindowClosedStatus = 130;
// Something that is not the run's stands where PrintScreen would write.
inline constexpr uint8_t kPictureInTheWayStatus = 2;

class WindowFrontEnd final : public FrontEnd, private KeyWait {
public:
  // Null with a message when no window opens here.
  static std::unique_ptr<WindowFrontEnd> Open(const FrontEndContext& context, std::string& error);

  void KeysArrived(pc::EmulatedPc& pc) override;
  void KeyboardEmpty(pc::EmulatedPc& pc) override;
  void SpeakerChanged(pc::EmulatedPc& pc, const pc::SpeakerEvent& event) override;
  void TimerPolled(pc::EmulatedPc& pc) override;
  void Working(pc::EmulatedPc& pc) override;
  void Finish(pc::EmulatedPc& pc, RunResult& result) override;

private:
  WindowFrontEnd(std::unique_ptr<SdlWindow> window, const FrontEndContext& context);
  void Present(pc::EmulatedPc& pc);
  // True when the event typed a key.
  bool Handle(const SDL_Event& event, pc::EmulatedPc& pc, bool takeKeys);
  bool HandlePending(pc::EmulatedPc& pc, bool takeKeys);
  bool TypeArrived(pc::EmulatedPc& pc) override { return HandlePending(pc, true); }
  std::optional<Keystroke> RepeatedKeystroke(int key) override;
  bool Sleep(pc::EmulatedPc& pc, std::optional<pc::Nanoseconds> left) override;
  void Idle(pc::EmulatedPc& pc) override;
  std::optional<pc::Nanoseconds> OwnDeadline() const override { return bell_.Deadline(); }
  // Puts out a flash whose time is up.
  void ExpireFlash(pc::EmulatedPc& pc);
  // The picture on the screen, as beeldorama-NNN.png.
  void SavePicture();

  std::unique_ptr<SdlWindow> window_;
  EventWait events_;    // after the window: it asks which video driver runs
  SpeakerSound sound_;  // after the window: SDL's signal handling comes with the video
  MonitorTint tint_;
  VisualBell bell_;

  ScriptedRun run_;

  std::optional<uint64_t> shownVersion_;
  std::optional<pc::Nanoseconds> lastWorkingFrame_;
  Picture shown_;
};

}  // namespace beeldorama::host
