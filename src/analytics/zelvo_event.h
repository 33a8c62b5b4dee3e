// The start-up scene's link to the outside services: when created it sets up the analytics and
// social clients, and on its first frame it loads the restaurant (build index 1). Send reports
// a level start, win or fail to both services.
#pragma once

#include <cstdint>

#include "core/scene/component.h"
#include "core/scene/object.h"

namespace game {

enum class ZelvoEventType : std::int32_t { Start = 0, Win = 1, Fail = 2 };

class ZelvoEvent : public engine::Behaviour {
 public:
  // The component that set the clients up.
  static engine::Ref<ZelvoEvent> instance;

  // Reports one level event with the level stored under "Level" in the preferences. Needs no
  // live component; sends nothing inside the Windows editor or for an unknown type.
  static void Send(ZelvoEventType type);
  void InitAnalytics();
  // Logs the app's activation, after initialising the social client if it is not yet.
  void InitSocial();

 protected:
  void Awake() override;
  void Start() override;
};

}  // namespace game
