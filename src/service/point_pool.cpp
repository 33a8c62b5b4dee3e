#include "service/point_pool.h"

#include <string>

#include "agents/shared_fields.h"
#include "core/fields.h"
#include "core/game_object.h"
#include "core/log.h"
#include "kitchen/build_controller.h"

namespace game {

namespace {

std::shared_ptr<PointsData> FirstFree(const std::vector<std::shared_ptr<PointsData>>& points,
                                      std::shared_ptr<PointsData>& chosen) {
  // An empty pool is a content error (reported when the pool is created); hand out nothing
  // rather than a point that is not there.
  if (points.empty()) return nullptr;
  bool found = false;
  for (const auto& point : points) {
    if (point && !point->used) {
      chosen = point;
      found = true;
      break;
    }
  }
  // Exhausted: share the point handed out last, or the first one if there never was one.
  if (!found && !chosen) chosen = points[0];
  if (chosen) chosen->used = true;
  return chosen;
}

void ReportIfEmpty(const engine::Component& pool, const char* type, std::size_t count) {
  if (count > 0) return;
  engine::Log::Write(std::string("Content error: ") + type + " on \"" + pool.gameObject().name() +
                     "\" has no points");
}

}  // namespace

void PointsData::Visit(engine::FieldVisitor& v) {
  v.Field("TargetPosition", TargetPosition);
  v.Field("used", used);
}

glm::vec3 PointPosition(const PointsData& point) {
  if (engine::Transform* t = point.TargetPosition.Get()) return t->position();
  return glm::vec3(0.0f);
}

std::shared_ptr<PointsData> GetPointController::GetPost() { return FirstFree(points, chosen); }

int GetPointController::Getnum() { return ++nor; }

void GetPointController::Awake() { ReportIfEmpty(*this, "GetPointController", points.size()); }

void GetPointController::Visit(engine::FieldVisitor& v) {
  Behaviour::Visit(v);
  VisitSharedList(v, "points", points);
  v.Field("nor", nor);
}

std::shared_ptr<PointsData> SortBy::GetPost() { return FirstFree(points, chosen); }

void SortBy::Awake() { ReportIfEmpty(*this, "SortBy", points.size()); }

void SortBy::Visit(engine::FieldVisitor& v) {
  Behaviour::Visit(v);
  v.Field("buildController", buildController);
  VisitSharedList(v, "points", points);
}

}  // namespace game
