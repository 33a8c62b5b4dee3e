/*
 * Runs a scene for a frame or two at a time to check two small components: one colours a model's
 * shape by its staff member's level, the other sets a NavMeshAgent's speed from key presses.
 */
#include <gtest/gtest.h>

#include "core/scene/render_shape.h"
#include "kitchen/speeder.h"
#include "kitchen/type_controller.h"
#include "staff_fixture.h"

namespace {

using test::StaffRestaurant;

TEST(TypeController, TintsTheModelWithItsLevelsColourAndPastTheListWithTheLast) {
  struct Case {
    int level;
    glm::vec4 tint;
  };
  // Indexed by level, in 0..255 per channel: level 1 picks {255, 0, 0, 255}, expected as {1, 0, 0,
  // 1}. Level 9 is past the last index, 3, and so gets blue.
  const std::vector<glm::vec4> colours = {
      {255, 255, 255, 255}, {255, 0, 0, 255}, {0, 255, 0, 255}, {0, 0, 255, 255}};
  for (const Case c : {Case{1, {1, 0, 0, 1}}, Case{3, {0, 0, 1, 1}}, Case{9, {0, 0, 1, 1}}}) {
    SCOPED_TRACE(c.level);
    StaffRestaurant r;
    auto fry = r.MakeKitchen("Fry", 0, {-6, 0, 8});
    engine::GameObject& model = r.chefTemplate->transform().GetChild(0)->gameObject();
    auto& shape = model.AddComponent<engine::RenderShape>();
    auto& tint = model.AddComponent<game::TypeController>();
    tint.rend = &shape;
    tint.meshCollor = colours;
    r.Start();
    game::AI& chef = r.AddChef(*fry.station, c.level);
    auto* copy = chef.transform().GetChild(0)->gameObject().GetComponent<engine::RenderShape>();
    EXPECT_EQ(copy->materialColor, glm::vec4(1.0f));  // 0.01 s later, not at once
    r.Run(2);
    EXPECT_EQ(copy->materialColor, c.tint);
  }
}

TEST(Speeder, TSetsTheFastSpeedAndYTheSlowOne) {
  StaffRestaurant r;
  engine::GameObject& o = r.scene().CreateObject("Walker");
  auto& nav = o.AddComponent<engine::NavMeshAgent>();
  o.AddComponent<game::Speeder>();
  r.Run(1);
  auto press = [&](std::initializer_list<const char*> keys) {
    for (const char* key : keys) r.scene().device().QueueKeyDown(key);
    r.Run(1);
    return nav.speed;
  };
  EXPECT_EQ(press({"t"}), 3.0f);
  EXPECT_EQ(press({"y"}), 0.6f);
  // A frame without a key keeps the speed of the last press.
  EXPECT_EQ(press({}), 0.6f);
  EXPECT_EQ(press({"t"}), 3.0f);
  // With both keys down in one frame the slow speed wins.
  EXPECT_EQ(press({"t", "y"}), 0.6f);
}

}  // namespace
