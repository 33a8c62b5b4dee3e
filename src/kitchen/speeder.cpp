#include "kitchen/speeder.h"

#include "core/scene/game_object.h"
#include "core/ui/input.h"

namespace game {

void Speeder::Start() { agent = gameObject().GetComponent<engine::NavMeshAgent>(); }

void Speeder::Update() {
  engine::NavMeshAgent* nav = agent.Get();
  if (!nav || !engine::Input::anyKeyDown()) return;
  if (engine::Input::GetKeyDown("t")) nav->speed = kFast;
  if (engine::Input::GetKeyDown("y")) nav->speed = kSlow;
}

}  // namespace game
