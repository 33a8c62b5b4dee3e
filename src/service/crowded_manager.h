// The customer spawner. Every `customerTime` seconds (the first time about 2 s after the scene
// starts) it makes one attempt: when a table is free and some food can be ordered, it creates a
// customer at `spawnPos`, gives it a random free table and queues its whole visit: walk to the
// table, order, eat, pay, walk to `exitPosition`, leave. An attempt that finds no free table (or
// nothing to order) creates nothing and waits for the next period.
#pragma once

#include <vector>

#include "core/scene/component.h"
#include "core/scene/game_object.h"
#include "core/scene/object.h"

namespace game {

class AI;

class CrowdedManager : public engine::Behaviour {
 public:
  float customerTime = 5.0f;
  std::vector<engine::Ref<engine::GameObject>> customerPrefab;
  engine::Ref<engine::Transform> spawnPos;
  engine::Ref<engine::Transform> exitPosition;
  float custTime = 2.0f;  // countdown to the next attempt; not a scene value

  // One attempt; the new customer's agent, or nullptr when none was made.
  AI* GetCustomer();

  void Visit(engine::FieldVisitor& v) override;

 protected:
  void Update() override;
};

}  // namespace game
