#include "engine/audio/AudioDevice.h"

#include <SDL.h>

#include <cstring>
#include <string>

#include "engine/audio/SoundMixer.h"
#include "engine/core/Log.h"

namespace engine {
namespace {

constexpr int kBufferFrames = 1024;  // about 21 ms: small enough for a short knock, safe from underruns

void Pull(void* userdata, Uint8* stream, int bytes) {
  auto* mixer = static_cast<SoundMixer*>(userdata);
  const int frames = bytes / static_cast<int>(sizeof(float) * kAudioChannels);
  mixer->Render(reinterpret_cast<float*>(stream), frames);
}

class SdlAudioDevice : public AudioDevice {
 public:
  SdlAudioDevice(SDL_AudioDeviceID id, bool silent) : id_(id), silent_(silent) {}
  ~SdlAudioDevice() override {
    SDL_CloseAudioDevice(id_);  // waits for the callback in progress and stops the audio thread
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }
  bool silent() const override { return silent_; }

 private:
  SDL_AudioDeviceID id_;
  bool silent_;
};

// Starts SDL's audio on `driver` (nullptr: SDL's own choice) and opens the default output pulling
// from `mixer`. 0 and `error` set when either step fails (the subsystem is then released again).
SDL_AudioDeviceID OpenOn(const char* driver, SoundMixer& mixer, std::string& error) {
  if (driver) SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, driver, SDL_HINT_OVERRIDE);
  const int init = SDL_InitSubSystem(SDL_INIT_AUDIO);
  if (driver) SDL_ResetHint(SDL_HINT_AUDIODRIVER);  // the choice is for this start only
  if (init != 0) {
    error = SDL_GetError();
    return 0;
  }
  SDL_AudioSpec want;
  std::memset(&want, 0, sizeof want);
  want.freq = kAudioSampleRate;
  want.format = AUDIO_F32SYS;
  want.channels = kAudioChannels;
  want.samples = kBufferFrames;
  want.callback = Pull;
  want.userdata = &mixer;
  SDL_AudioSpec have;
  // No changes allowed: SDL converts to whatever the hardware wants, so the mixer keeps one format.
  const SDL_AudioDeviceID id = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
  if (id == 0) {
    error = SDL_GetError();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }
  return id;
}

bool OnDummyDriver() {
  const char* name = SDL_GetCurrentAudioDriver();
  return name && std::strcmp(name, "dummy") == 0;
}

}  // namespace

std::unique_ptr<AudioDevice> AudioDevice::Open(SoundMixer& mixer) {
  std::string error;
  SDL_AudioDeviceID id = OpenOn(nullptr, mixer, error);
  if (id == 0) {
    Log::Warning("no sound device: playing silently (" + error + ")");
    std::string dummyError;
    id = OpenOn("dummy", mixer, dummyError);
    if (id == 0) {
      Log::Error("not even the silent sound driver opens: " + dummyError);
      return nullptr;
    }
  }
  auto device = std::make_unique<SdlAudioDevice>(id, OnDummyDriver());
  SDL_PauseAudioDevice(id, 0);
  return device;
}

}  // namespace engine
