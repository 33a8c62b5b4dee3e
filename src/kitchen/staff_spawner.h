// Bringing a staff member into the scene the way a station's stored roster brings it back: a
// copy of the station's staff template at a position, with its level, its station, counted as
// placed (its agent may drive it and a later release re-attaches it), and on the station's idle
// list. The roster is not written. The tests, the demo scene and the roster restore all use it.
#pragma once

#include <vector>

#include <glm/glm.hpp>

#include "core/scene/component.h"
#include "core/scene/game_object.h"
#include "core/scene/object.h"

namespace game {

class AI;
class BuildController;

// The new staff member's agent, or nullptr when the template has no agent (nothing is made).
AI* SpawnStaff(const engine::GameObject& staffTemplate, BuildController& station, int level,
               glm::vec3 position);

// One station's starting staff in a scene: levels in the order they arrive.
struct StaffGroup {
  engine::Ref<BuildController> station;
  engine::Ref<engine::GameObject> staffTemplate;  // the chef or waiter template
  engine::Ref<engine::Transform> spawnPoint;      // where they appear; the station's own place if none
  std::vector<int> levels;
  void Visit(engine::FieldVisitor& v);
};

// Puts the scene's starting staff in place on its first frame (demo and test scenes).
class StaffSpawner : public engine::Behaviour {
 public:
  std::vector<StaffGroup> groups;
  void Visit(engine::FieldVisitor& v) override;

 protected:
  void Start() override;
};

}  // namespace game
