#include "app/window/audio_output.h"

#include <cstdio>

#include <SDL.h>

#include "app/window/audio_mixer.h"

namespace app::window {
namespace {

void Pull(void* userdata, Uint8* stream, int bytes) {
  static_cast<Mixer*>(userdata)->Mix(reinterpret_cast<float*>(stream),
                                     static_cast<std::size_t>(bytes) / sizeof(float));
}

}  // namespace

AudioOutput::AudioOutput(Mixer& mixer) {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    std::fprintf(stderr, "window: no audio (%s); running silent\n", SDL_GetError());
    return;
  }
  subsystem_ = true;
  SDL_AudioSpec want{};
  want.freq = Mixer::kRate;
  want.format = AUDIO_F32SYS;
  want.channels = 1;
  want.samples = 1024;
  want.callback = Pull;
  want.userdata = &mixer;
  SDL_AudioSpec have{};
  // No changes allowed: SDL converts to what the device wants, so the callback always gets
  // mono floats at the mixer's rate.
  device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
  if (device_ == 0) {
    std::fprintf(stderr, "window: no audio device (%s); running silent\n", SDL_GetError());
    return;
  }
  SDL_PauseAudioDevice(device_, 0);
}

AudioOutput::~AudioOutput() {
  if (device_ != 0) SDL_CloseAudioDevice(device_);
  if (subsystem_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

}  // namespace app::window
