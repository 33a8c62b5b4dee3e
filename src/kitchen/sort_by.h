// A station's pool of points of the same kind as GetPointController (not used by the game's own
// code; kept for scenes that carry it).
#pragma once

#include <memory>
#include <vector>

#include "agents/point_pool.h"
#include "core/scene/component.h"
#include "core/scene/object.h"

namespace game {

class BuildController;

class SortBy : public engine::Behaviour {
 public:
  engine::Ref<BuildController> buildController;
  std::vector<std::shared_ptr<PointsData>> points;
  std::shared_ptr<PointsData> chosen;

  std::shared_ptr<PointsData> GetPost();
  void Visit(engine::FieldVisitor& v) override;

 protected:
  void Awake() override;
};

}  // namespace game
