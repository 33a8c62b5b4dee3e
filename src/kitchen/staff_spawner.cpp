#include "kitchen/staff_spawner.h"

#include "agents/ai.h"
#include "core/content/content_error.h"
#include "core/scene/scene.h"
#include "kitchen/build_controller.h"
#include "kitchen/chef_controller.h"
#include "kitchen/drag_manager.h"

namespace game {

AI* SpawnStaff(const engine::GameObject& staffTemplate, BuildController& station, int level,
               glm::vec3 position) {
  if (!staffTemplate.GetComponent<AI>()) {
    engine::LogContentError(engine::ObjectPath(staffTemplate), "", "",
                            "the staff template has no AI component");
    return nullptr;
  }
  engine::Scene& scene = station.scene();
  engine::GameObject& copy =
      scene.Instantiate(staffTemplate, position, glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
  // The level is set before the copy's first frame, which derives speed and cook time from it.
  if (ChefController* controller = copy.GetComponent<ChefController>()) controller->level = level;
  AI* agent = copy.GetComponent<AI>();
  if (!agent) return nullptr;  // a type the registry does not know is not copied
  agent->myBuild = &station;
  if (DragManager* drag = copy.GetComponent<DragManager>()) {
    drag->used = true;
    drag->has = true;
  }
  station.AddStaff(*agent, false);
  return agent;
}

}  // namespace game
