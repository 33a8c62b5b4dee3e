// The mixer fed to a buffer, as the audio device would pull it: no sound card needed.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "app/window/audio_mixer.h"

namespace {

using app::window::Cue;
using app::window::Mixer;

float Peak(const std::vector<float>& buffer) {
  float peak = 0.0f;
  for (float s : buffer) peak = std::max(peak, std::abs(s));
  return peak;
}

std::vector<float> Pull(Mixer& mixer, double seconds) {
  // Filled with 1 rather than 0, so a sample that Mix left unwritten, or only added to, would show
  // up as a loud peak in the checks for silence.
  std::vector<float> buffer(static_cast<std::size_t>(seconds * Mixer::kRate), 1.0f);
  // in device-sized blocks, as the audio thread asks
  for (std::size_t at = 0; at < buffer.size(); at += 1024)
    mixer.Mix(buffer.data() + at, std::min<std::size_t>(1024, buffer.size() - at));
  return buffer;
}

TEST(Mixer, ACoinCreditSoundsAndSilenceIsSilent) {
  Mixer mixer;
  // A new mixer starts with its music on, which would hide the silence expected here.
  mixer.SetMusicOn(false);
  EXPECT_EQ(Peak(Pull(mixer, 0.1)), 0.0f) << "nothing plays";
  mixer.Play(Cue::Coin);
  EXPECT_GT(Peak(Pull(mixer, 0.2)), 0.1f);
  // With the 0.2 seconds above, 0.7 seconds have been pulled since Play, and the coin must be over
  // by then.
  Pull(mixer, 0.5);
  EXPECT_EQ(Peak(Pull(mixer, 0.1)), 0.0f) << "the effect has ended";
  mixer.SetSoundOn(false);
  mixer.Play(Cue::Coin);
  EXPECT_EQ(Peak(Pull(mixer, 0.2)), 0.0f) << "sound off drops cues";
}

TEST(Mixer, EveryCueHasAShortEffectThatStaysInRange) {
  const Mixer mixer;
  for (int c = 0; c < app::window::kCueCount; ++c) {
    SCOPED_TRACE(c);
    const std::vector<float>& sound = mixer.SoundOf(static_cast<Cue>(c));
    EXPECT_GT(Peak(sound), 0.05f);
    EXPECT_LE(Peak(sound), 1.0f);
    EXPECT_LT(sound.size(), static_cast<std::size_t>(Mixer::kRate)) << "under a second";
    EXPECT_LT(std::abs(sound.back()), 0.01f) << "ends without a click";
  }
}

TEST(Mixer, MusicIsQuietUnderEffectsLoopsAndFadesWhenSwitchedOff) {
  Mixer mixer;
  const std::vector<float> music = Pull(mixer, 2.0);
  EXPECT_GT(Peak(music), 0.01f);
  EXPECT_LT(Peak(music), 0.3f) << "a quiet background";
  const std::size_t loop = mixer.music().size();
  EXPECT_LT(std::abs(mixer.music().front() - mixer.music().back()), 0.02f)
      << "the loop joins without a jump";
  mixer.SetMusicOn(false);
  const std::vector<float> fading = Pull(mixer, 0.1);
  // Only the last 2000 samples have to be silent; the ones before them leave room for the fade.
  EXPECT_EQ(Peak(std::vector<float>(fading.end() - 2000, fading.end())), 0.0f);
  EXPECT_GT(loop, static_cast<std::size_t>(Mixer::kRate));
  // Many cues at once stay within range.
  mixer.SetMusicOn(true);
  // One coin alone peaks above 0.1, so forty started together would pass 4 if they were simply
  // added up. The mixer has to keep the sum within 1.
  for (int i = 0; i < 40; ++i) mixer.Play(Cue::Coin);
  EXPECT_LE(Peak(Pull(mixer, 0.3)), 1.0f);
}

}  // namespace
