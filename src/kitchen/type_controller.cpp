/*
 * Reads the level from the ChefController above the model shortly after each enabling and sets the
 * matching tint; a level changed later shows only when SellectColor runs again.
 */
#include "kitchen/type_controller.h"

#include <algorithm>

#include "core/scene/fields.h"
#include "core/scene/game_object.h"
#include "kitchen/chef_controller.h"

namespace game {

void TypeController::Awake() {
  _chefController = gameObject().GetComponentInParent<ChefController>();
}

void TypeController::OnEnable() { Invoke(&TypeController::SellectColor, kColorDelay); }

void TypeController::SellectColor() {
  engine::RenderShape* shape = rend.Get();
  const ChefController* controller = _chefController.Get();
  // An empty table must stop here: `last` would be -1, below the lower bound of std::clamp.
  if (!shape || !controller || meshCollor.empty()) return;
  const int last = static_cast<int>(meshCollor.size()) - 1;
  // With 4 colours, level 6 takes entry 3.
  const int index = std::clamp(controller->level, 0, last);
  shape->materialColor = meshCollor[static_cast<std::size_t>(index)] / 255.0f;
}

void TypeController::Visit(engine::FieldVisitor& v) {
  Behaviour::Visit(v);
  v.Field("rend", rend);
  v.Field("meshCollor", meshCollor);
}

}  // namespace game
