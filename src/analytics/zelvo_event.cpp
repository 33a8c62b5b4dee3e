#include "analytics/zelvo_event.h"

#include <string>

#include "analytics/analytics_clients.h"
#include "core/scene/preferences.h"
#include "core/scene/scene.h"
#include "core/scene/scene_manager.h"

namespace game {

engine::Ref<ZelvoEvent> ZelvoEvent::instance;

void ZelvoEvent::Awake() {
  if (instance && instance.Get() != this) {
    // A second start-up component leaves the clients alone and removes itself; its object
    // stays. It goes at the next delayed-call step rather than now: at load, destroying a
    // component inside its own creation step would free it under the scene's feet.
    enabled(false);
    InvokeFunction([this] { scene().Destroy(*this); }, 0.0f);
    return;
  }
  instance = this;
  AnalyticsService().Initialize();
  InitSocial();
}

void ZelvoEvent::Start() { engine::SceneManager::LoadScene(1); }

void ZelvoEvent::InitAnalytics() { AnalyticsService().Initialize(); }

void ZelvoEvent::InitSocial() {
  SocialClient& social = Social();
  if (social.IsInitialized()) {
    social.ActivateApp();
    return;
  }
  social.Init([] { Social().ActivateApp(); });
}

void ZelvoEvent::Send(ZelvoEventType type) {
  if (RuntimePlatformCode() == kWindowsEditorPlatform) return;
  const char* eventName = nullptr;
  ProgressionStatus status = ProgressionStatus::Start;
  switch (type) {
    case ZelvoEventType::Start:
      eventName = "LevelStarted";
      status = ProgressionStatus::Start;
      break;
    case ZelvoEventType::Win:
      eventName = "LevelCompleted";
      status = ProgressionStatus::Complete;
      break;
    case ZelvoEventType::Fail:
      eventName = "LevelFailed";
      status = ProgressionStatus::Fail;
      break;
  }
  if (!eventName) return;
  const int level = engine::Preferences::GetInt("Level", 0);
  Social().LogAppEvent(eventName, static_cast<float>(level), nullptr);
  AnalyticsService().ProgressionEvent(
      status, std::to_string(engine::Preferences::GetInt("Level", 0)) + ". Level ");
}

}  // namespace game
