#include "core/finger/finger_drag_along.h"

#include "core/finger/finger_selectable.h"
#include "core/scene/camera.h"
#include "core/scene/camera_system.h"
#include "core/scene/fields.h"
#include "core/scene/game_object.h"
#include "core/scene/scene.h"
#include "core/scene/transform.h"
#include "core/ui/pointer_system.h"

namespace engine {

void FingerDragAlong::Start() {
  if (!selectable) selectable = gameObject().GetComponent<FingerSelectable>();
}

void FingerDragAlong::Update() {
  const FingerSelectable* s = selectable.Get();
  if (!s || !s->isSelected() || s->fingerId() == FingerSelectable::kNoFinger) return;
  const Pointer* finger = scene().System<PointerSystem>().Find(s->fingerId());
  if (!finger || finger->wentUp) return;
  const Camera* camera = LiveCamera(scene());
  if (!camera) return;
  transform().position(camera->ScreenToWorldPoint(glm::vec3(finger->position, screenDepth)));
}

void FingerDragAlong::Visit(FieldVisitor& visitor) {
  Component::Visit(visitor);
  visitor.Field("screenDepth", screenDepth);
  visitor.Field("selectable", selectable);
}

}  // namespace engine
