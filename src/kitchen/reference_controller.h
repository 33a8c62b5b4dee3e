// Navigation operations for a scene's event bindings: switch the agent on, send it somewhere.
#pragma once

#include <glm/glm.hpp>

#include "core/nav/nav_agent.h"
#include "core/scene/component.h"
#include "core/scene/object.h"

namespace game {

class ReferenceController : public engine::Behaviour {
 public:
  engine::Ref<engine::NavMeshAgent> agent;  // taken again on the first frame

  void NavmeshEnable();
  void SetDestination(glm::vec3 target);

  void Visit(engine::FieldVisitor& v) override;

 protected:
  void Start() override;
};

}  // namespace game
