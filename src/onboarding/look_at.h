// A billboard: turns its object each frame to face the way its target faces (the main camera
// when no target is set), so that labels and bubbles stay readable from any view.
#pragma once

#include "core/scene/component.h"
#include "core/scene/object.h"
#include "core/scene/transform.h"

namespace game {

class LookAt : public engine::Behaviour {
 public:
  engine::Ref<engine::Transform> target;

  void Face();
  void Visit(engine::FieldVisitor& v) override;

 protected:
  void Awake() override;
  void Update() override { Face(); }
};

}  // namespace game
