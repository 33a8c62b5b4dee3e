/*
 * Lists each job record's fields under fixed names for a visitor, which gets the members
 * themselves; the queue logic lives elsewhere.
 */
#include "agents/job_records.h"

#include "agents/ai.h"
#include "core/scene/fields.h"

namespace game {

void MealList::Visit(engine::FieldVisitor& v) {
  v.Field("meal", meal);
  v.Field("direction", direction);
  v.Field("ai", ai);
}

void PayList::Visit(engine::FieldVisitor& v) {
  v.Field("direction", direction);
  v.Field("ai", ai);
}

void Cleaned::Visit(engine::FieldVisitor& v) {
  v.Field("direction", direction);
  v.Field("table", table);
  v.Field("ai", ai);
}

}  // namespace game
