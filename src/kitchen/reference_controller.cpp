/*
 * Passes enabling and destinations on to the navigation agent that Start looks up on the same
 * object, replacing any earlier value of the field; without an agent both calls do nothing.
 */
#include "kitchen/reference_controller.h"

#include "core/scene/fields.h"
#include "core/scene/game_object.h"

namespace game {

void ReferenceController::Start() { agent = gameObject().GetComponent<engine::NavMeshAgent>(); }

void ReferenceController::NavmeshEnable() {
  if (engine::NavMeshAgent* nav = agent.Get()) nav->enabled(true);
}

void ReferenceController::SetDestination(glm::vec3 target) {
  if (engine::NavMeshAgent* nav = agent.Get()) nav->SetDestination(target);
}

void ReferenceController::Visit(engine::FieldVisitor& v) {
  Behaviour::Visit(v);
  v.Field("agent", agent);
}

}  // namespace game
