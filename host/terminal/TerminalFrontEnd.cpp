#include "host/terminal/TerminalFrontEnd.h"

#include <unistd.h>

#include <algorithm>
#include <csignal>

#include "host/TimerWait.h"
#include "host/screen/Picture.h"
#include "host/screen/ShownValue.h"
#include "host/script/PcKeys.h"
#include "host/terminal/Terminfo.h"
#include "host/terminal/TextLooks.h"

namespace beeldorama::host {
namespace {

constexpr pc::Nanoseconds kFrameInterval = std::chrono::nanoseconds(1000000000 / 60);
// Long enough for a terminal across a network link to answer, short enough not to be noticed.
constexpr pc::Nanoseconds kAttributesTimeout = std::chrono::milliseconds(100);

std::string Lookup(const EnvironmentLookup& environment, const std::string& name) {
  const auto found = environment.find(name);
  return found == environment.end() ? std::string() : found->second;
}

// The process's environment with the run's own values on top.
std::vector<std::string> MergedEnvironment(const EnvironmentLookup& run) {
  std::vector<std::string> merged;
  for (char** variable = environ; *variable != nullptr; ++variable) {
    const std::string entry = *variable;
    if (run.count(entry.substr(0, entry.find('='))) == 0) merged.push_back(entry);
  }
  for (const auto& [name, value] : run) merged.push_back(name + "=" + value);
  return merged;
}

int SignalOfKey(const Keystroke& stroke) {
  const struct {
    char Letter;
    int Signal;
  } kSignalKeys[] = {
      {'c',  SIGINT},
      {'z', SIGTSTP}
  };
  for (const auto& key : kSignalKeys) {
    const Keystroke ctrl = *CtrlLetter(key.Letter);
    if (stroke.Character == ctrl.Character && stroke.ScanCode == ctrl.ScanCode) return key.Signal;
  }
  return 0;
}

// With the progressive keyboard the terminal sends Ctrl+C and Ctrl+Z as keys; they raise the
// signals the terminal's line discipline would otherwise have raised.
void RaiseSignalKeys(std::vector<Keystroke>& keys) {
  std::erase_if(keys, [](const Keystroke& stroke) {
    const int signal = SignalOfKey(stroke);
    if (signal != 0) raise(signal);
    return signal != 0;
  });
}

// Why the terminal cannot show the program, as a line of its own: for a run that asked for the
// terminal, and for one that would have taken it as the last of the front-ends.
std::string CannotShow(const FrontEndContext& context, const std::string& why) {
  if (context.Options.FrontEnd) return "beeldorama: BEELDORAMA_FRONTEND=terminal: " + why;
  return "beeldorama: geen terminal om het programma in te tonen (" + why +
         "); kies BEELDORAMA_FRONTEND=headless met BEELDORAMA_KEYS om zonder scherm te draaien";
}

}  // namespace

std::unique_ptr<TerminalFrontEnd> TerminalFrontEnd::Open(const FrontEndContext& context, std::string& error) {
  std::string why;
  std::unique_ptr<TerminalDevice> device = TerminalDevice::Open(why);
  if (!device) {
    error = CannotShow(context, why);
    return nullptr;
  }
  const std::string terminalType = Lookup(context.Environment, "TERM");
  const TerminfoFacts facts = ReadTerminfo(terminalType);
  if (!facts.AnsiCursor) {
    error = CannotShow(context, "de terminal TERM=" + ShownValue(terminalType) + " kan de cursor niet plaatsen");
    return nullptr;
  }
  const ColourDepth depth = ChooseColourDepth(Lookup(context.Environment, "COLORTERM"), terminalType, facts.Colours);
  return std::unique_ptr<TerminalFrontEnd>(new TerminalFrontEnd(std::move(device), context, depth, facts.Keys));
}

TerminalFrontEnd::TerminalFrontEnd(std::unique_ptr<TerminalDevice> device, const FrontEndContext& context,
                                   ColourDepth depth, const std::vector<KeySequence>& keySequences)
    : device_(std::move(device)),
      environment_(MergedEnvironment(context.Environment)),
      depth_(depth),
      tint_(context.Options.Monitor),
      symbols_(context.Options.Symbols),
      decoder_(keySequences),
      sound_(context.Options.Sound, context.Options.Volume / static_cast<double>(kLoudest)),
      bell_(context.Options.Sound && context.Options.Volume > 0 && !sound_.Audible()),
      run_(context.Options.Keys, context.Snapshots) {}

void TerminalFrontEnd::Start(pc::EmulatedPc& pc) {
  device_->Enter();
  std::string typed;
  const std::optional<std::string> attributes = device_->PrimaryAttributes(kAttributesTimeout, typed);
  // Esc then comes as CSI 27 u and counts at once, without the wait for a sequence's rest.
  if (device_->HasProgressiveKeys()) device_->UseProgressiveKeys();
  pictures_ = std::make_unique<PictureRenderer>(ChoosePictureProtocol(environment_, attributes), depth_,
                                                ChooseBlockSymbols(environment_, symbols_));
  device_->SetExtraRestore(pictures_->Farewell());
  size_ = device_->Size();
  decoder_.Feed(typed, pc.Time().Now(), arrived_);
  RaiseSignalKeys(arrived_);
}

void TerminalFrontEnd::TerminalGone() {
  throw pc::MachineStopped{kTerminalGoneStatus, "beeldorama: de terminal is weg; het programma stopt"};
}

void TerminalFrontEnd::TakeSignals() {
  const TerminalSignals signals = device_->TakeSignals();
  // Ctrl+C ends the program as Ctrl+Break would on a PC; the others as they end any program.
  if (signals.Stop != 0) throw pc::MachineStopped{static_cast<uint8_t>(128 + signals.Stop), ""};
  if (signals.Suspend) device_->Suspend();
  // Whoever ran meanwhile may have changed the modes and the screen.
  if (signals.Resume && !signals.Suspend) device_->Enter();
  if (signals.Suspend || signals.Resume || signals.Resize) {
    size_ = device_->Size();
    redraw_ = true;
  }
}

bool TerminalFrontEnd::Type(pc::EmulatedPc& pc, std::vector<Keystroke>& keys) {
  // A burst larger than the keyboard buffer loses its tail, as on a PC.
  for (const Keystroke& stroke : keys) pc.TypeKey(stroke);
  const bool any = !keys.empty();
  keys.clear();
  return any;
}

bool TerminalFrontEnd::ScreenOutdated(pc::EmulatedPc& pc) { return redraw_ || presentedVersion_ != pc.ScreenVersion(); }

void TerminalFrontEnd::Present(pc::EmulatedPc& pc) {
  const bool graphics = pc.Geometry().Graphics;
  // Mono and colour text look different: each text mode gets its own renderer.
  if (!graphics && (!text_ || textMode_ != pc.VideoMode())) {
    text_ = std::make_unique<TextRenderer>(TextLooks(pc, tint_), depth_);
    textMode_ = pc.VideoMode();
  }
  if (redraw_ || graphics != showingGraphics_) {
    if (text_) text_->Invalidate();
    pictures_->Invalidate();
    showingGraphics_ = graphics;
  }
  std::string out;
  if (graphics) {
    MakePicture(pc, tint_, picture_);
    pictures_->Render(picture_, size_, out);
  } else {
    const pc::VideoGeometry& geometry = pc.Geometry();
    // Forty columns fill the width of eighty, as on a monitor.
    TextScreen screen{geometry.Columns, geometry.Rows, geometry.Columns <= 40 ? 2 : 1, pc.Cells(), std::nullopt};
    if (pc.CursorVisible()) screen.Cursor = std::pair<int, int>(pc.CursorRow(), pc.CursorColumn());
    text_->Render(screen, size_, out);
  }
  if (!device_->Write(out)) TerminalGone();
  presentedVersion_ = pc.ScreenVersion();
  lastPresent_ = pc.Time().Now();
  redraw_ = false;
}

void TerminalFrontEnd::KeysArrived(pc::EmulatedPc& pc) {
  // The terminal's keys wait for the end of the key script.
  if (run_.Typing()) return;
  std::string bytes;
  if (!device_->ReadAvailable(bytes)) TerminalGone();
  const pc::Nanoseconds now = pc.Time().Now();
  if (!bytes.empty()) decoder_.Feed(bytes, now, arrived_);
  decoder_.Expire(now, arrived_);
  RaiseSignalKeys(arrived_);
  TakeSignals();
  Type(pc, arrived_);
}

void TerminalFrontEnd::Working(pc::EmulatedPc& pc) {
  // A program that runs without waiting (the memory test) is shown as it goes.
  const pc::Nanoseconds now = pc.Time().Now();
  if (ScreenOutdated(pc) && (!lastPresent_ || now - *lastPresent_ >= kFrameInterval)) Present(pc);
}

void TerminalFrontEnd::KeyboardEmpty(pc::EmulatedPc& pc) {
  // The key script comes first; the terminal's keys after it.
  const bool scripted = run_.OnKeyboardEmpty(pc);
  TakeSignals();
  if (scripted) {
    const pc::Nanoseconds now = pc.Time().Now();
    if (ScreenOutdated(pc) && (!lastPresent_ || now - *lastPresent_ >= kFrameInterval)) Present(pc);
    return;
  }

  std::vector<Keystroke> keys;
  while (true) {
    const pc::Nanoseconds now = pc.Time().Now();
    decoder_.Expire(now, keys);
    RaiseSignalKeys(keys);
    TakeSignals();
    if (Type(pc, keys)) return;
    const std::optional<pc::Nanoseconds> timer = pc.NextTimerDeadline();
    if (timer && now >= *timer) return;

    std::optional<pc::Nanoseconds> wake = timer;
    auto wakeBy = [&wake](pc::Nanoseconds when) { wake = wake ? std::min(*wake, when) : when; };
    if (ScreenOutdated(pc)) {
      const pc::Nanoseconds due = lastPresent_ ? *lastPresent_ + kFrameInterval : now;
      if (now >= due)
        Present(pc);
      else
        wakeBy(due);
    }
    if (const auto deadline = decoder_.Deadline()) wakeBy(*deadline);

    device_->Wait(wake ? std::optional<pc::Nanoseconds>(*wake - now) : std::nullopt);
    TakeSignals();
    std::string bytes;
    if (!device_->ReadAvailable(bytes)) TerminalGone();
    if (!bytes.empty()) decoder_.Feed(bytes, pc.Time().Now(), keys);
    RaiseSignalKeys(keys);
  }
}

void TerminalFrontEnd::TimerPolled(pc::EmulatedPc& pc) { SleepUntilTimerDue(pc); }

void TerminalFrontEnd::SpeakerChanged(pc::EmulatedPc& pc, const pc::SpeakerEvent& event) {
  run_.OnSpeaker(event);
  sound_.SpeakerChanged(event, pc.Time().Now());
  if (bell_ && event.On) device_->Write("\a");
  // The end of the program waits for its beeps without asking for keys: signals are taken here.
  TakeSignals();
}

void TerminalFrontEnd::Finish(pc::EmulatedPc& pc, RunResult& result) {
  sound_.PlayOut(pc.Time().Now());
  device_->Leave();
  run_.OnFinish(pc, result);
}

}  // namespace beeldorama::host
