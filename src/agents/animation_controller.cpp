/*
 * Turns an agent's poses into animator flags and shows or hides the matching props. Awake looks up
 * the animator and the agent that the other methods use; a call that finds one of them gone skips
 * just the part that needs it. The four food setters go through SetCookingPose, which reads the
 * food's row from the shared table.
 */
#include "agents/animation_controller.h"

#include "agents/ai.h"
#include "agents/table_controller.h"
#include "core/scene/fields.h"
#include "core/scene/transform.h"
#include "core/tween/tween.h"

namespace game {

namespace {

using engine::Show;

}  // namespace

void AnimationController::Awake() {
  anim = gameObject().GetComponent<engine::Animator>();
  _ai = gameObject().GetComponentInParent<AI>();
}

void AnimationController::SetWalk(bool t) {
  if (anim) anim->SetBool("Walk", t);
  SetSitDown(false);
}

void AnimationController::SetSitDown(bool t) {
  if (t) {
    TableController* table = _ai ? _ai->myTable.Get() : nullptr;
    if (table) {
      if (engine::Transform* seat = table->indicators.targetPos.Get()) pos = seat->position();
      rot = table->indicators.TargetRotation;
      // The agent's own object moves, not the model.
      engine::Transform* body = transform().parent() ? transform().parent() : &transform();
      engine::Tweens::Move(*body, pos, 0.5f);
      engine::Tweens::Rotate(*body, rot, 0.5f);
    }
  }
  if (anim) anim->SetBool("SitDown", t);
}

void AnimationController::SetCookingPose(Food food, bool t) {
  const FoodKind& kind = KindOf(food);
  if (_ai) _ai->food = this->*kind.heldFood;
  if (anim) anim->SetBool(kind.cookingPose, t);
  // Inverted: for Fry, true hides the bench prop and false brings it back.
  if (kind.hidesBenchProp && _ai && _ai->bench) Show(_ai->bench->prop, !t);
  // A null member pointer marks an unused place and must not be read through: Pizza toggles kurek
  // and skips its second place.
  for (PropField tool : kind.tools)
    if (tool) Show(this->*tool, t);
}

void AnimationController::SetShake(bool t) { SetCookingPose(Food::Fry, t); }
void AnimationController::SetBurger(bool t) { SetCookingPose(Food::Burger, t); }
void AnimationController::SetPizza(bool t) { SetCookingPose(Food::Pizza, t); }
void AnimationController::SetSusi(bool t) { SetCookingPose(Food::Sushi, t); }

void AnimationController::SetEat(bool t) {
  if (anim) anim->SetBool("Eat", t);
}

void AnimationController::SetWalkWithPlate(bool t) {
  if (anim) {
    anim->SetLayerWeight(1, t ? 1.0f : 0.0f);
    anim->SetBool("HavePlate", t);
  }
}

// Each pose setter also reassigns the agent's food, so the last of them, SetShake, leaves it at
// cips. The setters don't touch the held objects' visibility, hence the final loop.
void AnimationController::DeActiveAllProps() {
  SetWalkWithPlate(false);
  SetSusi(false);
  SetPizza(false);
  SetBurger(false);
  SetShake(false);
  SetWalk(false);
  for (const FoodKind& kind : Foods()) Show(this->*kind.heldFood, false);
}

void AnimationController::SetFood(engine::GameObject* g) {
  if (_ai) _ai->food = g;
}

void AnimationController::Visit(engine::FieldVisitor& v) {
  Behaviour::Visit(v);
  v.Field("frayBox", frayBox);
  v.Field("spatula", spatula);
  v.Field("meat", meat);
  v.Field("cips", cips);
  v.Field("Burger", Burger);
  v.Field("kurek", kurek);
  v.Field("pizza", pizza);
  v.Field("maguro", maguro);
  v.Field("knife", knife);
  v.Field("susi", susi);
  v.Field("money", money);
}

}  // namespace game
