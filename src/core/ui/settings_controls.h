// Two small UI components for a settings panel whose choices are kept as preferences.
//
// PanelSwitch: its Toggle action shows its panel when hidden and hides it when shown (the
// settings button, and the panel's close button).
//
// PreferenceToggle: an on/off choice kept under key in the preferences store (1 on, 0 off;
// defaultOn until first changed). Its Flip action changes it; the element's Image shows the
// sprite "toggle_on" or "toggle_off" to match, also when the value changes elsewhere.
//
// The preference keys of the game's settings are below; the window reads them (sound, music,
// larger text, vibration).
#pragma once

#include <string>
#include <string_view>

#include "core/scene/component.h"
#include "core/scene/object.h"

namespace engine {

class GameObject;

inline constexpr std::string_view kSoundPreference = "settings.sound";
inline constexpr std::string_view kMusicPreference = "settings.music";
inline constexpr std::string_view kLargeTextPreference = "settings.largeText";
// Vibration where the platform has it; off until the player switches it on.
inline constexpr std::string_view kHapticsPreference = "settings.haptics";

// Whether the on/off preference under key is on (defaultOn when it was never set).
bool PreferenceOn(std::string_view key, bool defaultOn);

class PanelSwitch final : public Behaviour {
 public:
  Ref<GameObject> panel;
  void Toggle();
  void Visit(FieldVisitor& visitor) override;
};

class PreferenceToggle final : public Behaviour {
 public:
  std::string key;
  bool defaultOn = true;

  bool on() const;
  void Flip();
  void Visit(FieldVisitor& visitor) override;

 protected:
  void Start() override;
  void Update() override;

 private:
  void Show();
};

// Registers both with their actions.
void RegisterSettingsControls();

}  // namespace engine
