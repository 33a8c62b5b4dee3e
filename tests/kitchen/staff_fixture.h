// A restaurant whose stations have floors that a staff member's downward rays find (on the
// stations' layer, with a highlight each) and, where asked, a roster in the save store.
#pragma once

#include <string>
#include <vector>

#include "core/finger/finger_selectable.h"
#include "kitchen/save_and_load.h"
#include "support/game_world.h"

namespace test {

class StaffRestaurant : public Restaurant {
 public:
  static constexpr int kStationLayer = 8;

  StaffRestaurant() {
    for (engine::GameObject* t : {chefTemplate, waiterTemplate})
      t->GetComponent<game::ChefController>()->layerMask = 1 << kStationLayer;
  }

  // The station's own floor (6 by 6 round its place) and its hidden highlight.
  void GiveFloor(game::BuildController& station) {
    engine::GameObject& o = station.gameObject();
    o.layer(kStationLayer);
    auto& floor = o.AddComponent<engine::BoxCollider>();
    floor.size = {6.0f, 0.1f, 6.0f};
    floor.isTrigger = true;
    engine::GameObject& arrow = scene().CreateObject(o.name() + " Arrow", &o.transform());
    arrow.SetActive(false);
    station.arrow = &arrow;
  }

  // A roster under key that brings back the chef (or waiter) template; before Start.
  game::SaveAndLoad& GiveRoster(game::BuildController& station, const std::string& key) {
    auto& roster = station.gameObject().AddComponent<game::SaveAndLoad>();
    roster.myKey = key;
    roster.referanceObje = station.isWaiterBuild ? waiterTemplate : chefTemplate;
    roster.referancePos = &station.transform();
    return roster;
  }

  std::vector<int> Stored(const std::string& key) { return store().GetIntList(key); }

  static game::DragManager& Drag(game::AI& staff) {
    return *staff.gameObject().GetComponent<game::DragManager>();
  }
  static game::ChefController& Controller(game::AI& staff) {
    return *staff.gameObject().GetComponent<game::ChefController>();
  }
};

}  // namespace test
