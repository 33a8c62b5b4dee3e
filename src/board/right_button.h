// A buy button for chefs or waiters: shows the price of the next one, is usable only while the
// money covers it, and on a press puts a level-1 icon into the first free cell of its board
// (`slots`, in the order in which cells are taken) and takes the price.
//
// The price of the n-th purchase (n counted from 0, TotalChef or TotalWaiter) is entry n of the
// kind's price table while n is at most 50; beyond, the curve goes on rising by the table's last
// step (entry 50 / entry 49) a purchase, so that the 51st costs what the table's rise promises
// rather than fifty times the 50th. A full board charges nothing.
#pragma once

#include <vector>

#include <glm/glm.hpp>

#include "core/save/scene_save.h"
#include "core/scene/component.h"
#include "core/scene/game_object.h"
#include "core/scene/object.h"
#include "core/ui/ui.h"

namespace game {

class RightButton : public engine::Behaviour {
 public:
  static constexpr int kLastEntry = 50;

  engine::Ref<engine::Text> costText;
  bool chef = false;
  bool waiter = false;
  std::vector<engine::Ref<engine::GameObject>> slots;  // the board's icons
  float cost = 0.0f;
  engine::Ref<engine::Button> myButton;
  glm::vec4 affordColor{1.0f};                      // the price while it can be paid
  glm::vec4 tooDearColor{1.0f, 0.45f, 0.4f, 1.0f};  // and while it cannot

  // The price of the purchase after count earlier ones, from table (0 with an empty table).
  static float Price(const std::vector<float>& table, int count);
  // Recomputes and shows the price and enables the button when the money covers it.
  void Refresh();
  void GetAStafIcon();

  void Visit(engine::FieldVisitor& v) override;

 protected:
  void Awake() override;
  void Update() override;

 private:
  mutable engine::KeptSave save_;  // the scene's store, read every frame
  int Count() const;
  float shownCost_ = -1.0f;  // the price the label shows
  engine::GameObject* FirstFreeIcon() const;
};

}  // namespace game
