// Tints a staff member's model with the colour of its level, so that levels can be told apart.
// Lives on the model object (the merge board finds the model as the object carrying it). The
// colour is applied 0.01 s after each enabling, so that it follows a level set in the frame the
// staff member was made.
#pragma once

#include <vector>

#include <glm/glm.hpp>

#include "core/scene/component.h"
#include "core/scene/object.h"
#include "core/scene/render_shape.h"

namespace game {

class ChefController;

class TypeController : public engine::Behaviour {
 public:
  static constexpr float kColorDelay = 0.01f;

  engine::Ref<engine::RenderShape> rend;  // the tinted shape, through its per-object tint
  // The colour of each level, indexed by the level (entry 0 unused by placed staff); channels
  // red, green, blue, alpha from 0 to 255. A level past the end shows the last colour.
  std::vector<glm::vec4> meshCollor;
  engine::Ref<ChefController> _chefController;

  void SellectColor();

  void Visit(engine::FieldVisitor& v) override;

 protected:
  void Awake() override;
  void OnEnable() override;
};

}  // namespace game
