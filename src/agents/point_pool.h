// Pools of points handed out first-free: the waiters' counter points, the counter slots for
// cooked food, the patrol points and each station's waiting points.
//
// A point is held while its `used` flag is set. GetPost takes the free point of lowest index;
// when every point is held it hands out again the point it returned last (the holders share it
// rather than wait). Nobody but the holder gives a point back, by clearing `used`.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "core/scene/component.h"
#include "core/scene/object.h"
#include "core/scene/transform.h"

namespace engine {
class FieldVisitor;
class Scene;
}  // namespace engine

namespace game {

// One point of a pool: where it is, and whether someone holds it.
struct PointsData {
  engine::Ref<engine::Transform> TargetPosition;
  bool used = false;
  void Visit(engine::FieldVisitor& v);
};

class GetPointController : public engine::Behaviour {
 public:
  std::vector<std::shared_ptr<PointsData>> points;  // in the order they are offered
  std::shared_ptr<PointsData> chosen;               // what the last GetPost returned
  int nor = 0;

  // Marks and returns the free point of lowest index; with none free, the point returned
  // last time (or the first point if there never was one). Returns none only for a pool
  // without points, which is reported as a content error when the pool is created.
  std::shared_ptr<PointsData> GetPost();
  // Counts calls: 1 on the first.
  int Getnum();

  void Visit(engine::FieldVisitor& v) override;

 protected:
  void Awake() override;
};

// GetPost's rule over any list of points, with the point handed out last in chosen.
std::shared_ptr<PointsData> TakeFirstFree(const std::vector<std::shared_ptr<PointsData>>& points,
                                          std::shared_ptr<PointsData>& chosen);
// Logs a content error for a pool component of type that has no points.
void ReportEmptyPool(const engine::Component& pool, const char* type, std::size_t count);

// The position of a point, or of nothing (zero) when its transform is gone.
glm::vec3 PointPosition(const PointsData& point);

// Content check of a loaded scene, before it starts: throws engine::ContentError (naming the
// file, the object, the component and the field "points") for the first point pool without
// points, and for a scene whose waiters (objects or templates) have no patrol points in
// "W8Points_Waiter". A pool created at run time without points is reported in the log when it
// wakes, and hands out nothing.
void CheckPointPools(const engine::Scene& scene, const std::string& file);

}  // namespace game
