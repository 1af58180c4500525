// The emulated PC in the terminal it was started from: text modes as text, graphics modes as
// pictures, keys from raw input, the refusal beep as the bell. Sleeps while nothing happens.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "host/FrontEnd.h"
#include "host/screen/Picture.h"
#include "host/script/ScriptedRun.h"
#include "host/sound/SpeakerSound.h"
#include "host/terminal/KeyDecoder.h"
#include "host/terminal/PictureRenderer.h"
#include "host/terminal/TerminalColours.h"
#include "host/terminal/TerminalDevice.h"
#include "host/terminal/TextRenderer.h"

namespace beeldorama::host {

// Exit status when the terminal went away under the program, as for a hang-up.
inline constexpr int kTerminalGoneStatus = 129;

class TerminalFrontEnd final : public FrontEnd {
public:
  // Null with a message when standard input and output are not a terminal.
  static std::unique_ptr<TerminalFrontEnd> Open(const FrontEndContext& context, std::string& error);

  void Start(pc::EmulatedPc& pc) override;
  void KeysArrived(pc::EmulatedPc& pc) override;
  void KeyboardEmpty(pc::EmulatedPc& pc) override;
  void SpeakerChanged(pc::EmulatedPc& pc, const pc::SpeakerEvent& event) override;
  void TimerPolled(pc::EmulatedPc& pc) override;
  void Working(pc::EmulatedPc& pc) override;
  void Finish(pc::EmulatedPc& pc, RunResult& result) override;

private:
  TerminalFrontEnd(std::unique_ptr<TerminalDevice> device, const FrontEndContext& context, ColourDepth depth,
                   const std::vector<KeySequence>& keySequences);
  void TakeSignals();
  void Present(pc::EmulatedPc& pc);
  // The terminal shows something else than the PC: a change, a resize, a return from a suspension.
  bool ScreenOutdated(pc::EmulatedPc& pc);
  // Types the keys, as many as the keyboard buffer holds; true when there were any.
  bool Type(pc::EmulatedPc& pc, std::vector<Keystroke>& keys);
  [[noreturn]] void TerminalGone();

  std::unique_ptr<TerminalDevice> device_;
  std::vector<std::string> environment_;  // for finding the terminal's picture protocol
  ColourDepth depth_;
  MonitorTint tint_;
  SymbolChoice symbols_;
  KeyDecoder decoder_;
  std::unique_ptr<TextRenderer> text_;
  std::optional<PcVideoMode> textMode_;  // the mode text_ draws
  std::unique_ptr<PictureRenderer> pictures_;
  Picture picture_;  // kept, so that a frame does not map a picture's memory afresh
  SpeakerSound sound_;
  // Where no audio device opens, each tone rings the terminal's bell instead; off with the sound.
  bool bell_;

  ScriptedRun run_;

  TerminalSize size_;
  std::vector<Keystroke> arrived_;  // decoded, for the keyboard buffer
  bool showingGraphics_ = false;
  bool redraw_ = true;
  std::optional<uint64_t> presentedVersion_;
  std::optional<pc::Nanoseconds> lastPresent_;
};

}  // namespace beeldorama::host
