#include "host/sound/SdlAudio.h"

#include <SDL.h>

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>

namespace beeldorama::host {
namespace {

// ALSA and its plug-ins write to standard error when no sound card answers; in a terminal run
// that is the screen the program is drawing on. Opening the device is kept quiet.
class QuietStandardError {
public:
  QuietStandardError() {
    std::fflush(stderr);
    saved_ = dup(STDERR_FILENO);
    const int null = open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (saved_ >= 0 && null >= 0) dup2(null, STDERR_FILENO);
    if (null >= 0) close(null);
  }
  ~QuietStandardError() {
    std::fflush(stderr);
    if (saved_ < 0) return;
    dup2(saved_, STDERR_FILENO);
    close(saved_);
  }
  QuietStandardError(const QuietStandardError&) = delete;
  QuietStandardError& operator=(const QuietStandardError&) = delete;

private:
  int saved_ = -1;
};

// About 11 ms at 48 kHz: short enough for a prompt beep, long enough not to starve.
constexpr uint16_t kBufferSamples = 512;

SDL_AudioDeviceID OpenDevice(SDL_AudioCallback callback, void* user, int sampleRate, int bufferSamples,
                             int allowedChanges, SDL_AudioSpec& obtained) {
  SDL_AudioSpec wanted{};
  wanted.freq = sampleRate;
  wanted.format = AUDIO_F32SYS;
  wanted.channels = 1;
  wanted.samples = static_cast<uint16_t>(bufferSamples);
  wanted.callback = callback;
  wanted.userdata = user;
  return SDL_OpenAudioDevice(nullptr, 0, &wanted, &obtained, allowedChanges);
}

}  // namespace

std::unique_ptr<SdlAudioDevice> SdlAudioDevice::Open(std::string& error) {
  // Without a window SDL is only the sound of a terminal run, whose front-end keeps the signals.
  if (SDL_WasInit(SDL_INIT_EVENTS) == 0) SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  const QuietStandardError quiet;
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    error = SDL_GetError();
    return nullptr;
  }
  auto device = std::unique_ptr<SdlAudioDevice>(new SdlAudioDevice(0, 0, 0));
  SDL_AudioSpec obtained{};
  const SDL_AudioDeviceID id = OpenDevice(&SdlAudioDevice::Callback, device.get(), kWantedSampleRate, kBufferSamples,
                                          SDL_AUDIO_ALLOW_FREQUENCY_CHANGE, obtained);
  if (id == 0) {
    error = SDL_GetError();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return nullptr;
  }
  device->device_ = id;
  device->sampleRate_ = obtained.freq;
  device->bufferSamples_ = obtained.samples;
  return device;
}

SdlAudioDevice::~SdlAudioDevice() {
  Close();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlAudioDevice::Close() {
  if (device_ == 0) return;
  SDL_CloseAudioDevice(device_);
  device_ = 0;
}

bool SdlAudioDevice::Reopen() {
  if (device_ != 0) return true;
  const QuietStandardError quiet;
  SDL_AudioSpec obtained{};
  // No change allowed: SDL converts, so the stream's rate holds.
  device_ = OpenDevice(&SdlAudioDevice::Callback, this, sampleRate_, bufferSamples_, 0, obtained);
  return device_ != 0;
}

void SdlAudioDevice::Start(Source source) {
  SDL_LockAudioDevice(device_);
  source_ = std::move(source);
  SDL_UnlockAudioDevice(device_);
}

void SdlAudioDevice::Pause(bool paused) {
  if (device_ != 0) SDL_PauseAudioDevice(device_, paused ? 1 : 0);
}

void SdlAudioDevice::Callback(void* user, uint8_t* stream, int length) {
  auto* self = static_cast<SdlAudioDevice*>(user);
  float* out = reinterpret_cast<float*>(stream);
  const int count = length / static_cast<int>(sizeof(float));
  if (self->source_)
    self->source_(out, count);
  else
    std::memset(stream, 0, static_cast<size_t>(length));
}

}  // namespace beeldorama::host
