#include "app/window/audio_mixer.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "app/platform/browser.h"

namespace app::window {
namespace {

constexpr float kTwoPi = 2.0f * std::numbers::pi_v<float>;
constexpr float kRate = static_cast<float>(Mixer::kRate);
constexpr float kMusicGain = 0.1f;
constexpr float kEffectGain = 0.45f;

// One note added into buffer at start (seconds): a sine (with a little of its octave for
// brightness) sliding from one frequency to another, with a short attack and an exponential
// decay, so that no note starts or ends with a click.
void AddNote(std::vector<float>& buffer, float start, float length, float fromHz, float toHz,
             float gain, float decay = 8.0f) {
  const auto first = static_cast<std::size_t>(start * kRate);
  const auto count = static_cast<std::size_t>(length * kRate);
  if (buffer.size() < first + count) buffer.resize(first + count, 0.0f);
  float phase = 0.0f;
  for (std::size_t i = 0; i < count; ++i) {
    const float t = static_cast<float>(i) / kRate;
    const float hz = fromHz + (toHz - fromHz) * (t / length);
    phase += kTwoPi * hz / kRate;
    const float attack = std::min(1.0f, t / 0.004f);
    const float release = std::min(1.0f, (length - t) / 0.01f);
    const float envelope = attack * release * std::exp(-decay * t);
    buffer[first + i] += gain * envelope * (std::sin(phase) + 0.25f * std::sin(2.0f * phase));
  }
}

// A little noise with a fast decay: the body of a click.
void AddTick(std::vector<float>& buffer, float length, float gain) {
  const auto count = static_cast<std::size_t>(length * kRate);
  if (buffer.size() < count) buffer.resize(count, 0.0f);
  std::uint32_t state = 0x1234567u;
  for (std::size_t i = 0; i < count; ++i) {
    state = state * 1664525u + 1013904223u;
    const float noise = static_cast<float>(state >> 8) / static_cast<float>(1u << 24) * 2.0f - 1.0f;
    buffer[i] += gain * noise * std::exp(-static_cast<float>(i) / (kRate * length * 0.2f));
  }
}

float Note(int semitonesFromA4) {
  return 440.0f * std::pow(2.0f, static_cast<float>(semitonesFromA4) / 12.0f);
}

}  // namespace

std::vector<float> MakeCueSound(Cue cue) {
  std::vector<float> s;
  const float g = kEffectGain;
  switch (cue) {
    case Cue::Coin:  // two bright steps up
      AddNote(s, 0.0f, 0.09f, Note(14), Note(14), g, 12.0f);
      AddNote(s, 0.07f, 0.25f, Note(19), Note(19), g, 10.0f);
      break;
    case Cue::Gem:  // a sparkle of three rising notes
      AddNote(s, 0.0f, 0.12f, Note(22), Note(22), g * 0.7f, 14.0f);
      AddNote(s, 0.06f, 0.12f, Note(27), Note(27), g * 0.7f, 14.0f);
      AddNote(s, 0.12f, 0.3f, Note(31), Note(31), g * 0.7f, 10.0f);
      break;
    case Cue::Purchase:  // a major chord
      for (int n : {3, 7, 10}) AddNote(s, 0.0f, 0.35f, Note(n), Note(n), g * 0.45f, 6.0f);
      AddNote(s, 0.08f, 0.3f, Note(15), Note(15), g * 0.5f, 8.0f);
      break;
    case Cue::Merge:  // a rising sweep that lands on a note
      AddNote(s, 0.0f, 0.22f, Note(-5), Note(10), g * 0.6f, 3.0f);
      AddNote(s, 0.2f, 0.3f, Note(15), Note(15), g * 0.6f, 9.0f);
      break;
    case Cue::PickUp:  // a short blip up
      AddNote(s, 0.0f, 0.09f, Note(0), Note(7), g * 0.7f, 18.0f);
      break;
    case Cue::PutDown:  // and down, softer
      AddNote(s, 0.0f, 0.1f, Note(7), Note(-5), g * 0.6f, 18.0f);
      break;
    case Cue::Button:  // a click
      AddTick(s, 0.03f, g * 0.5f);
      AddNote(s, 0.0f, 0.03f, Note(15), Note(15), g * 0.5f, 60.0f);
      break;
  }
  return s;
}

std::vector<float> MakeMusicLoop() {
  // Four chords of two seconds, each as a slow arpeggio of soft notes; the last note has died
  // away when the loop starts again.
  constexpr float kChord = 2.0f, kStep = 0.25f;
  const int chords[4][3] = {
      {-9, -5, -2}, {-12, -9, -5}, {-16, -12, -9}, {-14, -10, -7}};  // C Am F G
  std::vector<float> loop(static_cast<std::size_t>(4 * kChord * kRate), 0.0f);
  for (int c = 0; c < 4; ++c) {
    AddNote(loop, c * kChord, kChord, Note(chords[c][0] - 12), Note(chords[c][0] - 12), 0.5f, 1.5f);
    for (int step = 0; step < 8; ++step) {
      const int n = chords[c][(step % 4 == 3) ? 1 : step % 3] + (step >= 4 ? 12 : 0);
      AddNote(loop, c * kChord + step * kStep, 0.6f, Note(n), Note(n), 0.35f, 5.0f);
    }
  }
  loop.resize(static_cast<std::size_t>(4 * kChord * kRate));
  return loop;
}

Mixer::Mixer() { voices_.reserve(kMaxVoices); }

Mixer::~Mixer() {
  if (maker_.joinable()) maker_.join();
}

void Mixer::MakeSounds() {
  const std::lock_guard make(makeMutex_);
  if (ready_) return;
  std::vector<float> music = MakeMusicLoop();
  std::array<std::vector<float>, kCueCount> sounds;
  for (int c = 0; c < kCueCount; ++c)
    sounds[static_cast<std::size_t>(c)] = MakeCueSound(static_cast<Cue>(c));
  const std::lock_guard lock(mutex_);
  music_ = std::move(music);
  sounds_ = std::move(sounds);
  ready_ = true;
}

void Mixer::MakeSoundsInBackground() {
  // A page has no threads of its own: there the first mix makes the sounds, which the page
  // starts at the player's first touch.
  if (platform::kBrowser) return;
  if (!ready_ && !maker_.joinable()) maker_ = std::thread([this] { MakeSounds(); });
}

void Mixer::EnsureSounds() const {
  if (!ready_) const_cast<Mixer*>(this)->MakeSounds();  // waits for the thread if it runs
}

const std::vector<float>& Mixer::SoundOf(Cue cue) const {
  EnsureSounds();
  return sounds_[static_cast<std::size_t>(cue)];
}

const std::vector<float>& Mixer::music() const {
  EnsureSounds();
  return music_;
}

void Mixer::Play(Cue cue) {
  const std::lock_guard lock(mutex_);
  if (!soundOn_) return;
  if (voices_.size() >= kMaxVoices) voices_.erase(voices_.begin());  // the oldest makes room
  voices_.push_back({cue, 0});
}

void Mixer::SetSoundOn(bool on) {
  const std::lock_guard lock(mutex_);
  soundOn_ = on;
  if (!on) voices_.clear();
}

void Mixer::SetMusicOn(bool on) {
  const std::lock_guard lock(mutex_);
  musicOn_ = on;
}

void Mixer::Mix(float* out, std::size_t frames) {
  // Without a thread making the sounds they are made here (a caller with no audio device);
  // while the thread makes them, the device plays silence rather than wait.
  if (!ready_ && !maker_.joinable()) MakeSounds();
  if (!ready_) {
    std::fill(out, out + frames, 0.0f);
    return;
  }
  const std::lock_guard lock(mutex_);
  const float target = musicOn_ ? 1.0f : 0.0f;
  const float fade = 1.0f / (0.02f * kRate);
  for (std::size_t i = 0; i < frames; ++i) {
    float sample = 0.0f;
    if (musicLevel_ != target)
      musicLevel_ = musicLevel_ < target ? std::min(target, musicLevel_ + fade)
                                         : std::max(target, musicLevel_ - fade);
    if (musicLevel_ > 0.0f && !music_.empty()) {
      sample += kMusicGain * musicLevel_ * music_[musicAt_];
      musicAt_ = (musicAt_ + 1) % music_.size();
    }
    for (Voice& v : voices_)
      if (const std::vector<float>& sound = sounds_[static_cast<std::size_t>(v.cue)];
          v.at < sound.size())
        sample += sound[v.at++];
    out[i] = std::clamp(sample, -1.0f, 1.0f);
  }
  std::erase_if(voices_, [this](const Voice& v) {
    return v.at >= sounds_[static_cast<std::size_t>(v.cue)].size();
  });
}

}  // namespace app::window
