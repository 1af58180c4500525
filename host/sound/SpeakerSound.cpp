#include "host/sound/SpeakerSound.h"

#include <algorithm>
#include <chrono>
#include <string>
#include <thread>

#include "host/sound/SdlAudio.h"
#include "host/sound/SpeakerStream.h"

namespace beeldorama::host {
namespace {

// Beyond two device buffers, room for a change the PC reports a little late.
constexpr double kReportSlackSeconds = 0.010;
// However the device fares, the end never waits longer than the sound plus this.
constexpr double kPlayOutGraceSeconds = 0.5;
// How soon a pause that came too early looks again: about one device buffer.
constexpr int kRecheckMilliseconds = 10;

}  // namespace

SpeakerSound::SpeakerSound(bool enabled, double volume) {
  if (!enabled || !(volume > 0.0)) return;
  std::string error;
  device_ = SdlAudioDevice::Open(error);
  if (!device_) return;
  const int rate = device_->SampleRate();
  const auto latency = static_cast<int64_t>(2 * device_->BufferSamples() + kReportSlackSeconds * rate);
  stream_ = std::make_unique<SpeakerStream>(rate, latency);
  const auto gain = static_cast<float>(std::min(volume, 1.0));
  device_->Start([stream = stream_.get(), gain](float* out, int count) {
    stream->Render(out, count);
    if (gain < 1.0f)
      for (int i = 0; i < count; ++i) out[i] *= gain;
  });
  // Closed until the first tone: an open device's thread wakes every buffer, paused or not.
  device_->Close();
  pauser_ = std::thread([this] { PauseWhenHeard(); });
}

// The pauser and the device go first: the device's thread renders from the stream until it is closed.
SpeakerSound::~SpeakerSound() {
  if (pauser_.joinable()) {
    {
      const std::lock_guard lock(mutex_);
      closing_ = true;
    }
    due_.notify_one();
    pauser_.join();
  }
  device_.reset();
}

bool SpeakerSound::Paused() const {
  const std::lock_guard lock(mutex_);
  return paused_;
}

void SpeakerSound::SpeakerChanged(const pc::SpeakerEvent& event, pc::Nanoseconds now) {
  if (!stream_) return;
  const std::lock_guard lock(mutex_);
  // Opened again before the tone is placed: the stream's clock stood still while closed, and a
  // sound after silence is placed from where it stands, so the tone keeps its latency. Silence
  // went out before the close, so the device starts again without a click.
  if (event.On && paused_ && device_->Reopen()) {
    device_->Pause(false);
    paused_ = false;
  }
  stream_->SpeakerChanged(event, now);
  pauseAfter_.reset();
  pauseAt_.reset();
  if (!stream_->SpeakerOn() && !paused_) {
    // Heard, not only rendered: the device still holds up to two buffers.
    const int64_t end = stream_->EndOfSound() + 2 * device_->BufferSamples();
    const double seconds = static_cast<double>(std::max<int64_t>(end - stream_->Rendered(), 0)) / device_->SampleRate();
    pauseAfter_ = end;
    pauseAt_ = std::chrono::steady_clock::now() +
               std::chrono::duration_cast<std::chrono::steady_clock::duration>(std::chrono::duration<double>(seconds));
    due_.notify_one();
  }
}

void SpeakerSound::PauseWhenHeard() {
  std::unique_lock lock(mutex_);
  while (!closing_) {
    if (!pauseAt_) {
      due_.wait(lock);
      continue;
    }
    if (due_.wait_until(lock, *pauseAt_) == std::cv_status::no_timeout) continue;
    if (!pauseAt_ || !pauseAfter_) continue;
    if (stream_->Rendered() < *pauseAfter_) {
      // The device runs behind the clock: look again a buffer later.
      pauseAt_ = std::chrono::steady_clock::now() + std::chrono::milliseconds(kRecheckMilliseconds);
      continue;
    }
    device_->Close();
    paused_ = true;
    pauseAt_.reset();
    pauseAfter_.reset();
  }
}

void SpeakerSound::PlayOut(pc::Nanoseconds now) {
  if (!stream_) return;
  if (stream_->SpeakerOn()) SpeakerChanged({now, false, 0}, now);
  // Paused: everything has been heard.
  if (Paused()) return;
  // Heard, not only rendered: the device still holds up to two buffers.
  const int64_t end = stream_->EndOfSound() + 2 * device_->BufferSamples();
  const double seconds = static_cast<double>(end - stream_->Rendered()) / device_->SampleRate() + kPlayOutGraceSeconds;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  while (stream_->Rendered() < end && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
}

}  // namespace beeldorama::host
