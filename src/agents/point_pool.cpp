#include "agents/point_pool.h"

#include <string>

#include "agents/ai.h"
#include "agents/shared_fields.h"
#include "core/content/content_error.h"
#include "core/scene/fields.h"
#include "core/scene/game_object.h"
#include "core/scene/scene.h"

namespace game {

std::shared_ptr<PointsData> TakeFirstFree(const std::vector<std::shared_ptr<PointsData>>& points,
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

void ReportEmptyPool(const engine::Component& pool, const char* type, std::size_t count) {
  if (count > 0) return;
  engine::LogContentError(engine::ObjectPath(pool.gameObject()), type, "points",
                          "the point pool has no points");
}

void PointsData::Visit(engine::FieldVisitor& v) {
  v.Field("TargetPosition", TargetPosition);
  v.Field("used", used);
}

glm::vec3 PointPosition(const PointsData& point) {
  if (engine::Transform* t = point.TargetPosition.Get()) return t->position();
  return glm::vec3(0.0f);
}

std::shared_ptr<PointsData> GetPointController::GetPost() { return TakeFirstFree(points, chosen); }

int GetPointController::Getnum() { return ++nor; }

void GetPointController::Awake() { ReportEmptyPool(*this, "GetPointController", points.size()); }

void GetPointController::Visit(engine::FieldVisitor& v) {
  Behaviour::Visit(v);
  VisitSharedList(v, "points", points);
  v.Field("nor", nor);
}

void CheckPointPools(const engine::Scene& scene, const std::string& file) {
  // The counter's standing points and slots are handed out with GetPost, which needs a point.
  // A station's waiting points are checked with the stations.
  const engine::GameObject* patrol = nullptr;
  for (const auto& object : scene.objects()) {
    if (object->isTemplate()) continue;
    if (object->name() == "W8Points_Waiter" && !patrol) patrol = object.get();
    if (object->name() != "Points" && object->name() != "TablePoints") continue;
    if (const auto* pool = object->GetComponent<GetPointController>(); pool && pool->points.empty())
      throw engine::ContentError(
          {file, 0, 0, engine::ObjectPath(*object), "GetPointController", "points"},
          "the point pool has no points");
  }
  for (const auto& object : scene.objects()) {
    // Waiters inside templates count too: they are the ones the game will make.
    if (const AI* agent = object->GetComponent<AI>()) {
      if (!agent->isWaiter || agent->idlePointState) continue;
      const GetPointController* pool =
          patrol ? patrol->GetComponent<GetPointController>() : nullptr;
      if (!pool || pool->points.empty())
        throw engine::ContentError(
            {file, 0, 0, engine::ObjectPath(agent->gameObject()), "AI", "idlePointState"},
            "a waiter needs patrol points: no point pool named \"W8Points_Waiter\" with points");
    }
  }
}

}  // namespace game
