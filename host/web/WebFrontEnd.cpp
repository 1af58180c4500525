#include "host/web/WebFrontEnd.h"

#include <algorithm>
#include <bit>
#include <cmath>

#include "host/screen/ScreenText.h"
#include "host/web/PageBridge.h"

namespace beeldorama::host {
namespace {

// A sound is placed this far ahead of the audio clock, and rendered this far ahead while it
// sounds: the page wakes at least every few milliseconds then, so a change always arrives before
// the samples it belongs in are rendered.
constexpr double kLatencySeconds = 0.08;
constexpr double kLeadSeconds = 0.04;
// Fewer, longer buffers while a tone sounds.
constexpr double kSmallestChunkSeconds = 0.01;
// Never sleep much past one timer interrupt while the program waits for its tones.
constexpr double kLongestTimerSleepMs = 2.0;

double Milliseconds(pc::Nanoseconds span) { return std::max(0.0, static_cast<double>(span.count()) / 1e6); }

bool SamePicture(const Picture& a, const Picture& b) {
  return a.Width == b.Width && a.Height == b.Height && a.Pixels == b.Pixels && a.Palette == b.Palette;
}

}  // namespace

WebFrontEnd::WebFrontEnd(MonitorTint tint, bool sound) : tint_(tint), sound_(sound) {}

void WebFrontEnd::Present(const pc::EmulatedPc& pc) {
  if (shownVersion_ == pc.ScreenVersion() && !redraw_) return;
  shownVersion_ = pc.ScreenVersion();
  Describe(pc);
  Picture picture = MakePicture(pc, tint_);
  // The probe's mode switches often end on the screen already shown.
  if (!redraw_ && SamePicture(picture, shown_)) return;
  redraw_ = false;
  shown_ = std::move(picture);
  // Each pixel as one word from the palette's words: red, green, blue and opaque alpha in memory
  // order, as ImageData lays them out.
  static_assert(std::endian::native == std::endian::little, "red is the lowest byte");
  uint32_t words[256] = {};
  for (size_t value = 0; value < shown_.Palette.size() && value < 256; ++value) {
    const Rgb colour = shown_.Palette[value];
    words[value] = colour.Red | colour.Green << 8 | colour.Blue << 16 | 0xFFu << 24;
  }
  rgba_.resize(shown_.Pixels.size());
  for (size_t i = 0; i < shown_.Pixels.size(); ++i) rgba_[i] = words[shown_.Pixels[i]];
  page::ShowPicture(reinterpret_cast<const uint8_t*>(rgba_.data()), shown_.Width, shown_.Height);
}

void WebFrontEnd::Describe(const pc::EmulatedPc& pc) {
  const pc::VideoGeometry& geometry = pc.Geometry();
  std::string text = geometry.Graphics ? "Grafisch scherm van " + std::to_string(geometry.Width) + " bij " +
                                             std::to_string(geometry.Height) + " beeldpunten"
                                       : ReadableScreenText(pc.Cells(), geometry.Columns, geometry.Rows);
  if (text == describedText_) return;
  describedText_ = std::move(text);
  page::DescribeScreen(describedText_.c_str());
}

void WebFrontEnd::StopWhenRestarted() const {
  if (restart_) throw pc::MachineStopped{kRestartStatus, ""};
}

void WebFrontEnd::KeysArrived(pc::EmulatedPc& pc) {
  TypePending(pc);
  TypeRepeats(pc);
}

void WebFrontEnd::KeyboardEmpty(pc::EmulatedPc& pc) {
  Present(pc);
  WaitForKey(pc);
}

bool WebFrontEnd::TypeArrived(pc::EmulatedPc& pc) {
  StopWhenRestarted();
  return TypePending(pc);
}

void WebFrontEnd::Idle(pc::EmulatedPc& pc) {
  if (redraw_) Present(pc);
  FeedSound();
}

// The page's events come while the program sleeps; they are taken when it wakes.
bool WebFrontEnd::Sleep(pc::EmulatedPc& /*pc*/, std::optional<pc::Nanoseconds> left) {
  page::Wait(left ? Milliseconds(*left) : -1.0);
  return false;
}

// A program that runs without waiting (the memory test) is shown as it goes: the page paints only
// while the program sleeps, so it sleeps a moment each frame.
void WebFrontEnd::Working(pc::EmulatedPc& pc) {
  constexpr pc::Nanoseconds kWorkingFrame = std::chrono::nanoseconds(1000000000 / 30);
  StopWhenRestarted();
  const pc::Nanoseconds now = pc.Time().Now();
  if (lastWorkingFrame_ && now - *lastWorkingFrame_ < kWorkingFrame) return;
  lastWorkingFrame_ = now;
  Present(pc);
  page::Wait(0);
}

void WebFrontEnd::TimerPolled(pc::EmulatedPc& pc) {
  StopWhenRestarted();
  FeedSound();
  const auto deadline = pc.NextTimerDeadline();
  if (!deadline) return;
  const pc::Nanoseconds wait = *deadline - pc.Time().Now();
  if (wait > pc::Nanoseconds::zero()) page::Wait(std::min(Milliseconds(wait), kLongestTimerSleepMs));
}

bool WebFrontEnd::TypePending(pc::EmulatedPc& pc) {
  bool typed = false;
  while (!pending_.empty()) {
    const KeyPress press = pending_.front();
    pending_.pop_front();
    held_ = press.Held;
    typematic_.Press(static_cast<int>(press.Position), pc.Time().Now());
    if (const std::optional<Keystroke> stroke = KeystrokeAt(press.Position, press.Held)) {
      pc.TypeKey(*stroke);
      typed = true;
    }
  }
  return typed;
}

std::optional<Keystroke> WebFrontEnd::RepeatedKeystroke(int key) {
  return KeystrokeAt(static_cast<KeyPosition>(key), held_);
}

void WebFrontEnd::KeyDown(KeyPosition position, const HeldKeys& held) { pending_.push_back({position, held}); }

void WebFrontEnd::KeyUp(KeyPosition position) { typematic_.Release(static_cast<int>(position)); }

void WebFrontEnd::SetTint(MonitorTint tint) {
  tint_ = tint;
  redraw_ = true;
}

void WebFrontEnd::SetSound(bool on) {
  sound_ = on;
  if (!on) stream_.reset();
}

void WebFrontEnd::AudioStarted(int sampleRate) { sampleRate_ = sampleRate; }

void WebFrontEnd::SpeakerChanged(pc::EmulatedPc& pc, const pc::SpeakerEvent& event) {
  // Whether it flashes is the page's: it knows the volume and whether its audio may play.
  if (event.On) page::RingBell();
  if (!sound_) return;
  if (sampleRate_ == 0 && event.On) sampleRate_ = page::OpenAudio();
  if (sampleRate_ == 0) return;
  // A sound after silence gets a stream of its own, placed anew on the audio clock.
  const bool silent = !stream_ || (!stream_->SpeakerOn() && stream_->Rendered() >= stream_->EndOfSound());
  if (silent) {
    if (!event.On) return;
    stream_ = std::make_unique<SpeakerStream>(sampleRate_, static_cast<int64_t>(kLatencySeconds * sampleRate_));
    streamStart_ = page::AudioNow();
  }
  stream_->SpeakerChanged(event, pc.Time().Now());
  FeedSound();
}

void WebFrontEnd::FeedSound() {
  if (!stream_) return;
  const int64_t rendered = stream_->Rendered();
  int64_t until = page::AudioNow() - streamStart_ + static_cast<int64_t>(kLeadSeconds * sampleRate_);
  // A sound that has ended is rendered to its last sample at once.
  if (!stream_->SpeakerOn())
    until = stream_->EndOfSound();
  else if (until - rendered < static_cast<int64_t>(kSmallestChunkSeconds * sampleRate_))
    return;
  if (until <= rendered) return;
  samples_.resize(static_cast<size_t>(until - rendered));
  stream_->Render(samples_.data(), static_cast<int>(samples_.size()));
  page::PlaySamples(samples_.data(), static_cast<int>(samples_.size()), streamStart_ + rendered);
}

void WebFrontEnd::Finish(pc::EmulatedPc& pc, RunResult& /*result*/) {
  Present(pc);
  FeedSound();
}

}  // namespace beeldorama::host
