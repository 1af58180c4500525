// An SDL audio device for mono samples that a function writes on SDL's audio thread.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace beeldorama::host {

class SdlAudioDevice {
public:
  static constexpr int kWantedSampleRate = 48000;
  using Source = std::function<void(float* out, int count)>;

  // Null, with the reason in error, when no device opens.
  static std::unique_ptr<SdlAudioDevice> Open(std::string& error);
  ~SdlAudioDevice();
  SdlAudioDevice(const SdlAudioDevice&) = delete;
  SdlAudioDevice& operator=(const SdlAudioDevice&) = delete;

  int SampleRate() const { return sampleRate_; }
  int BufferSamples() const { return bufferSamples_; }
  // The device stays paused until this; the source then runs on the audio thread while the
  // device plays, until it is closed.
  void Start(Source source);
  // Paused, the audio thread sleeps: for the long silences between tones. Any thread.
  void Pause(bool paused);
  // Closed, the audio thread ends; SDL's runs on, a buffer at a time, even while paused. Opened
  // again with the same rate and buffer, paused, the source kept; false when it no longer opens.
  void Close();
  bool Reopen();
  bool IsOpen() const { return device_ != 0; }

private:
  SdlAudioDevice(uint32_t device, int sampleRate, int bufferSamples)
      : device_(device), sampleRate_(sampleRate), bufferSamples_(bufferSamples) {}
  static void Callback(void* user, uint8_t* stream, int length);

  uint32_t device_;
  int sampleRate_;
  int bufferSamples_;
  Source source_;
};

}  // namespace beeldorama::host
