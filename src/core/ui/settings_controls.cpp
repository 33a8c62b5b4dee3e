/*
 * Reads and flips on/off settings held in the preferences store, and switches a panel between
 * shown and hidden. A toggle keeps no copy of its value: its sprite is derived from the store
 * again at each update. Registration makes both actions available by name.
 */
#include "core/ui/settings_controls.h"

#include "core/scene/fields.h"
#include "core/scene/game_object.h"
#include "core/scene/preferences.h"
#include "core/scene/registry.h"
#include "core/ui/ui.h"

namespace engine {

bool PreferenceOn(std::string_view key, bool defaultOn) {
  return Preferences::GetInt(key, defaultOn ? 1 : 0) != 0;
}

void PanelSwitch::Toggle() {
  if (GameObject* p = panel.Get()) p->SetActive(!p->activeSelf());
}

void PanelSwitch::Visit(FieldVisitor& visitor) {
  Behaviour::Visit(visitor);
  visitor.Field("panel", panel);
}

// An empty key reads as off, whatever defaultOn says, and Flip leaves it so.
bool PreferenceToggle::on() const { return !key.empty() && PreferenceOn(key, defaultOn); }

void PreferenceToggle::Flip() {
  if (key.empty()) return;
  // With defaultOn true, a key that was never set reads as on, so the first flip stores 0.
  Preferences::SetInt(key, on() ? 0 : 1);
  Show();
}

void PreferenceToggle::Start() { Show(); }
void PreferenceToggle::Update() { Show(); }

void PreferenceToggle::Show() {
  if (auto* image = gameObject().GetComponent<Image>())
    image->sprite = on() ? "toggle_on" : "toggle_off";
}

void PreferenceToggle::Visit(FieldVisitor& visitor) {
  Behaviour::Visit(visitor);
  visitor.Field("key", key);
  visitor.Field("defaultOn", defaultOn);
}

void RegisterSettingsControls() {
  auto& r = ComponentRegistry::Get();
  r.Register<PanelSwitch>("PanelSwitch");
  r.Action<PanelSwitch>("Toggle", &PanelSwitch::Toggle);
  r.Register<PreferenceToggle>("PreferenceToggle");
  r.Action<PreferenceToggle>("Flip", &PreferenceToggle::Flip);
}

}  // namespace engine
