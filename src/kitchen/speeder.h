// A developer's switch of an agent's walking speed: key T makes it fast, key Y slow (Y wins when
// both go down in one frame). The speed stays until the next key; the cook time is untouched.
#pragma once

#include "core/nav/nav_agent.h"
#include "core/scene/component.h"
#include "core/scene/object.h"

namespace game {

class Speeder : public engine::Behaviour {
 public:
  static constexpr float kFast = 3.0f;
  static constexpr float kSlow = 0.6f;

  engine::Ref<engine::NavMeshAgent> agent;

 protected:
  void Start() override;
  void Update() override;
};

}  // namespace game
