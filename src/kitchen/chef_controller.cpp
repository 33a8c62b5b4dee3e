#include "kitchen/chef_controller.h"

#include "agents/ai.h"
#include "core/scene/fields.h"
#include "kitchen/build_controller.h"
#include "kitchen/drag_manager.h"

namespace game {

void ChefController::Visit(engine::FieldVisitor& v) {
  Behaviour::Visit(v);
  v.Field("level", level);
  v.Field("layerMask", layerMask);
  v.Field("Chef", Chef);
  v.Field("Whither", Whither);
  v.Field("Customer", Customer);
  v.Field("cam", cam);
}

}  // namespace game
