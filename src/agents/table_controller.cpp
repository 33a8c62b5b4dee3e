#include "agents/table_controller.h"

#include "agents/dispatcher.h"
#include "core/scene/fields.h"

namespace game {

void ChairIndicators::Visit(engine::FieldVisitor& v) {
  v.Field("TargetPosition", TargetPosition);
  v.Field("targetPos", targetPos);
  v.Field("TargetRotation", TargetRotation);
  v.Field("platerPoint", platerPoint);
  v.Field("directionPos", directionPos);
  v.Field("food", food);
  v.Field("moneys", moneys);
}

void TableController::Awake() {
  if (!addToList) return;
  if (Dispatcher* dispatcher = Dispatcher::Instance()) dispatcher->SetTable(*this);
}

void TableController::Visit(engine::FieldVisitor& v) {
  Behaviour::Visit(v);
  v.Field("addToList", addToList);
  v.Field("indicators", indicators);
}

void AddChair::Awake() { _tableController = gameObject().GetComponent<TableController>(); }

void AddChair::OnEnable() {
  // No test for duplicates: a table that is both on the list from its creation and unlocked
  // here is offered twice.
  if (!_tableController) return;
  if (Dispatcher* dispatcher = Dispatcher::Instance()) dispatcher->SetTable(*_tableController);
}

void AddChair::Visit(engine::FieldVisitor& v) {
  Behaviour::Visit(v);
  v.Field("_tableController", _tableController);
}

}  // namespace game
