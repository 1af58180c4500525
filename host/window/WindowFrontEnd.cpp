#include "host/window/WindowFrontEnd.h"

#include <SDL.h>

#include <cmath>
#include <cstdio>

#include "host/TimerWait.h"
#include "host/files/SafeFolder.h"
#include "host/screen/MachineNames.h"
#include "host/screen/Png.h"
#include "host/screen/ShownValue.h"
#include "host/window/WindowKeys.h"

namespace beeldorama::host {
namespace {

bool SamePicture(const Picture& a, const Picture& b) {
  return a.Width == b.Width && a.Height == b.Height && a.Pixels == b.Pixels && a.Palette == b.Palette;
}

// A wait until a deadline, in SDL's whole milliseconds, rounded up so it never wakes too early.
int WaitMilliseconds(pc::Nanoseconds left) {
  return static_cast<int>(std::max<int64_t>(1, (left.count() + 999999) / 1000000));
}

}  // namespace

std::unique_ptr<WindowFrontEnd> WindowFrontEnd::Open(const FrontEndContext& context, std::string& error) {
  const std::string title = MachineTitle(context.Options.Adapter, context.Options.Monitor);
  std::unique_ptr<SdlWindow> window = SdlWindow::Open(context.Options.Shape, title, error);
  if (!window) {
    error = "beeldorama: er gaat hier geen venster open (" + error + ")";
    return nullptr;
  }
  return std::unique_ptr<WindowFrontEnd>(new WindowFrontEnd(std::move(window), context));
}

WindowFrontEnd::WindowFrontEnd(std::unique_ptr<SdlWindow> window, const FrontEndContext& context)
    : window_(std::move(window)),
      sound_(context.Options.Sound, context.Options.Volume / static_cast<double>(kLoudest)),
      tint_(context.Options.Monitor),
      bell_(context.Options.Flash),
      run_(context.Options.Keys, context.Snapshots) {
  bell_.SetAudible(sound_.Audible());
}

void WindowFrontEnd::ExpireFlash(pc::EmulatedPc& pc) {
  if (bell_.Expire(pc.Time().Now())) window_->SetFlash(false);
}

void WindowFrontEnd::Idle(pc::EmulatedPc& pc) { ExpireFlash(pc); }

void WindowFrontEnd::Present(pc::EmulatedPc& pc) {
  if (shownVersion_ == pc.ScreenVersion()) return;
  shownVersion_ = pc.ScreenVersion();
  Picture picture = MakePicture(pc, tint_);
  // The probe's mode switches often end on the screen already shown.
  if (SamePicture(picture, shown_)) return;
  shown_ = std::move(picture);
  window_->Show(shown_);
}

void WindowFrontEnd::KeysArrived(pc::EmulatedPc& pc) {
  // The person's keys count once the key script is used up.
  if (run_.Typing()) return;
  HandlePending(pc, true);
  TypeRepeats(pc);
}

void WindowFrontEnd::Working(pc::EmulatedPc& pc) {
  // A program that runs without waiting (the memory test) is shown as it goes, 30 times a second.
  constexpr pc::Nanoseconds kWorkingFrame = std::chrono::nanoseconds(1000000000 / 30);
  const pc::Nanoseconds now = pc.Time().Now();
  if (lastWorkingFrame_ && now - *lastWorkingFrame_ < kWorkingFrame) return;
  lastWorkingFrame_ = now;
  Present(pc);
}

void WindowFrontEnd::KeyboardEmpty(pc::EmulatedPc& pc) {
  // The key script comes first, each of its screens shown; the person's keys after it.
  const bool scripted = run_.OnKeyboardEmpty(pc);
  ExpireFlash(pc);
  Present(pc);
  if (scripted) {
    HandlePending(pc, false);
    return;
  }
  WaitForKey(pc);
}

bool WindowFrontEnd::Sleep(pc::EmulatedPc& pc, std::optional<pc::Nanoseconds> left) {
  SDL_Event event;
  const int woken = events_.Wait(event, left ? std::optional(WaitMilliseconds(*left)) : std::nullopt);
  return woken != 0 && Handle(event, pc, true);
}

bool WindowFrontEnd::HandlePending(pc::EmulatedPc& pc, bool takeKeys) {
  bool typed = false;
  SDL_Event event;
  while (SDL_PollEvent(&event) != 0) typed = Handle(event, pc, takeKeys) || typed;
  return typed;
}

bool WindowFrontEnd::Handle(const SDL_Event& event, pc::EmulatedPc& pc, bool takeKeys) {
  switch (event.type) {
    case SDL_QUIT:
      throw pc::MachineStopped{kWindowClosedStatus, ""};
    case SDL_WINDOWEVENT:
      if (event.window.event == SDL_WINDOWEVENT_EXPOSED || event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
        window_->Redraw();
      if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) typematic_.Stop();
      return false;
    case SDL_KEYUP:
      typematic_.Release(event.key.keysym.scancode);
      return false;
    case SDL_KEYDOWN:
      break;
    default:
      return false;
  }
  // The keyboard's repeat is made here, at the PC's rate rather than the desktop's.
  if (event.key.repeat != 0) return false;
  const SDL_Scancode key = event.key.keysym.scancode;
  const uint16_t modifiers = event.key.keysym.mod;
  // Alt+Enter and PrintScreen are this computer's; the PC never sees them.
  if ((key == SDL_SCANCODE_RETURN || key == SDL_SCANCODE_KP_ENTER) && (modifiers & KMOD_ALT) != 0) {
    typematic_.Stop();
    window_->ToggleFullScreen();
    return false;
  }
  if (key == SDL_SCANCODE_PRINTSCREEN) {
    typematic_.Stop();
    SavePicture();
    return false;
  }
  if (!takeKeys) return false;
  typematic_.Press(key, pc.Time().Now());
  const std::optional<Keystroke> stroke = PcKeystroke(key, modifiers);
  if (!stroke) return false;
  pc.TypeKey(*stroke);
  return true;
}

std::optional<Keystroke> WindowFrontEnd::RepeatedKeystroke(int key) {
  return PcKeystroke(static_cast<SDL_Scancode>(key), static_cast<uint16_t>(SDL_GetModState()));
}

void WindowFrontEnd::SavePicture() {
  // Keys are taken while the program runs too: what it has drawn since is not on the screen yet.
  if (shown_.Pixels.empty()) return;
  constexpr int kMostPictures = 999;
  std::string reason;
  const std::optional<SafeFolder> folder = SafeFolder::Open(".", false, reason);
  if (!folder) {
    std::fprintf(stderr, "beeldorama: kan hier geen schermafdruk schrijven: %s\n", reason.c_str());
    return;
  }
  for (int number = 1; number <= kMostPictures; ++number) {
    char numbered[24];  // room for any int, as the compiler counts it
    std::snprintf(numbered, sizeof numbered, "-%03d.png", number);
    const std::string name = "beeldorama-" + shown_.Name + numbered;
    if (folder->Holds(name)) continue;
    const std::optional<PngError> error = WritePng(shown_, *folder, name);
    if (!error) return;
    // Taken since it was looked at: the next number.
    if (error->InTheWay && error->Path == "./" + name) continue;
    const std::string line = "beeldorama: kan " + ShownValue(error->Path) + " niet schrijven: " + error->Reason;
    // Something planted where the picture would go: the run stops rather than write near it.
    if (error->InTheWay) throw pc::MachineStopped{kPictureInTheWayStatus, line};
    std::fprintf(stderr, "%s\n", line.c_str());
    return;
  }
  std::fprintf(stderr, "beeldorama: er zijn al %d schermafdrukken van %s in deze map\n", kMostPictures,
               shown_.Name.c_str());
}

void WindowFrontEnd::TimerPolled(pc::EmulatedPc& pc) { SleepUntilTimerDue(pc); }

void WindowFrontEnd::SpeakerChanged(pc::EmulatedPc& pc, const pc::SpeakerEvent& event) {
  run_.OnSpeaker(event);
  sound_.SpeakerChanged(event, pc.Time().Now());
  if (event.On && bell_.Ring(pc.Time().Now())) window_->SetFlash(true);
  ExpireFlash(pc);
  // The end of the program waits for its beeps without asking for keys: a quit is taken here,
  // and only that, so no key is lost.
  SDL_PumpEvents();
  SDL_Event quit;
  if (SDL_PeepEvents(&quit, 1, SDL_GETEVENT, SDL_QUIT, SDL_QUIT) > 0) throw pc::MachineStopped{kWindowClosedStatus, ""};
}

void WindowFrontEnd::Finish(pc::EmulatedPc& pc, RunResult& result) {
  run_.OnFinish(pc, result);
  sound_.PlayOut(pc.Time().Now());
}

}  // namespace beeldorama::host
