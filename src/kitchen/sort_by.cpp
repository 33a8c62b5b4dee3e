/*
 * Leaves the taking of a point, the check of the list's size at creation and the visiting of the
 * shared list to common helpers.
 */
#include "kitchen/sort_by.h"

#include "agents/shared_fields.h"
#include "core/scene/fields.h"
#include "kitchen/build_controller.h"

namespace game {

std::shared_ptr<PointsData> SortBy::GetPost() { return TakeFirstFree(points, chosen); }

void SortBy::Awake() { ReportEmptyPool(*this, "SortBy", points.size()); }

void SortBy::Visit(engine::FieldVisitor& v) {
  Behaviour::Visit(v);
  v.Field("buildController", buildController);
  VisitSharedList(v, "points", points);
}

}  // namespace game
