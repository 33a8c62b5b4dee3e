#include "kitchen/drag_manager.h"

#include "agents/ai.h"
#include "core/scene/fields.h"
#include "kitchen/chef_controller.h"

namespace game {

void DragManager::Visit(engine::FieldVisitor& v) {
  Behaviour::Visit(v);
  v.Field("graundFloat", graundFloat);
  v.Field("drag", drag);
  v.Field("envoy", envoy);
  v.Field("layer", layer);
  v.Field("used", used);
  v.Field("has", has);
}

}  // namespace game
