#include "kitchen/speeder.h"

#include "core/scene/game_object.h"
#include "core/scene/scene.h"
#include "core/ui/input.h"

namespace game {

void Speeder::Start() { agent = gameObject().GetComponent<engine::NavMeshAgent>(); }

void Speeder::Update() {
  // Most frames have no key down: nothing to do until one goes down.
  if (!engine::Input::anyKeyDown()) {
    SleepUntil(scene().keyDownWake());
    return;
  }
  engine::NavMeshAgent* nav = agent.Get();
  if (!nav) return;
  if (engine::Input::GetKeyDown("t")) nav->speed = kFast;
  if (engine::Input::GetKeyDown("y")) nav->speed = kSlow;
}

}  // namespace game
