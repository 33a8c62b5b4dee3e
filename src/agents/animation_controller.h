// The look of an agent: the animator's flags, the carrying layer, and the props its model holds.
// Sits on the agent's model (a child of the agent's object). The cooking poses also choose the
// agent's held food object, on and off alike.
#pragma once

#include <glm/glm.hpp>

#include "agents/food.h"
#include "core/scene/animator.h"
#include "core/scene/component.h"
#include "core/scene/game_object.h"
#include "core/scene/object.h"

namespace game {

class AI;

class AnimationController : public engine::Behaviour {
 public:
  engine::Ref<engine::GameObject> frayBox;
  engine::Ref<engine::GameObject> spatula;
  engine::Ref<engine::GameObject> meat;
  engine::Ref<engine::GameObject> cips;
  engine::Ref<engine::GameObject> Burger;
  engine::Ref<engine::GameObject> kurek;
  engine::Ref<engine::GameObject> pizza;
  engine::Ref<engine::GameObject> maguro;
  engine::Ref<engine::GameObject> knife;
  engine::Ref<engine::GameObject> susi;
  engine::Ref<engine::GameObject> money;

  // "Walk"; every start and end of a walk also ends the seated pose.
  void SetWalk(bool t);
  // "SitDown"; with true the agent's object first slides and turns onto its table's seat
  // over 0.5 s (nothing waits for it).
  void SetSitDown(bool t);
  // The pose of a chef cooking food: its animator flag and tools, with its food in the hands
  // (the fryer also hides the bench's own prop). The four setters below are this for one food.
  void SetCookingPose(Food food, bool t);
  void SetShake(bool t);
  void SetBurger(bool t);
  void SetPizza(bool t);
  void SetSusi(bool t);
  void SetEat(bool t);
  // The carrying layer (1) and "HavePlate".
  void SetWalkWithPlate(bool t);
  void DeActiveAllProps();
  void SetFood(engine::GameObject* g);

  engine::Animator* animator() const { return anim.Get(); }
  AI* agent() const { return _ai.Get(); }

  void Visit(engine::FieldVisitor& v) override;

 protected:
  void Awake() override;

 private:
  engine::Ref<engine::Animator> anim;
  glm::vec3 pos{0.0f};
  glm::vec3 rot{0.0f};
  engine::Ref<AI> _ai;
};

}  // namespace game
