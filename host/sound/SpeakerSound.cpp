#include "host/sound/SpeakerSound.h"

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

}  // namespace

SpeakerSound::SpeakerSound(bool enabled) {
  if (!enabled) return;
  std::string error;
  device_ = SdlAudioDevice::Open(error);
  if (!device_) return;
  const int rate = device_->SampleRate();
  const auto latency = static_cast<int64_t>(2 * device_->BufferSamples() + kReportSlackSeconds * rate);
  stream_ = std::make_unique<SpeakerStream>(rate, latency);
  device_->Start([stream = stream_.get()](float* out, int count) { stream->Render(out, count); });
}

// The device goes first: its thread renders from the stream until it is closed.
SpeakerSound::~SpeakerSound() { device_.reset(); }

void SpeakerSound::SpeakerChanged(const pc::SpeakerEvent& event, pc::Nanoseconds now) {
  if (stream_) stream_->SpeakerChanged(event, now);
}

void SpeakerSound::PlayOut(pc::Nanoseconds now) {
  if (!stream_) return;
  if (stream_->SpeakerOn()) stream_->SpeakerChanged({now, false, 0}, now);
  // Heard, not only rendered: the device still holds up to two buffers.
  const int64_t end = stream_->EndOfSound() + 2 * device_->BufferSamples();
  const double seconds =
      static_cast<double>(end - stream_->Rendered()) / device_->SampleRate() + kPlayOutGraceSeconds;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  while (stream_->Rendered() < end && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
}

}  // namespace beeldorama::host
