// The shipped restaurant's boards: enough cells, distinct keys, pictures for levels 0 to 6, the
// colliders where the cells are on the screen, and a new game's money for a first chef and
// waiter.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

#include "board/right_button.h"
#include "board/slot.h"
#include "board/slot_manager.h"
#include "board/slot_save.h"
#include "core/content/scene_loader.h"
#include "core/save/save_store.h"
#include "core/save/scene_save.h"
#include "core/scene/game_object.h"
#include "core/scene/log.h"
#include "core/scene/physics.h"
#include "core/scene/scene.h"
#include "core/scene/transform.h"
#include "core/ui/ui.h"
#include "economy/ai_data.h"
#include "economy/game_data.h"
#include "game_components.h"

namespace {

namespace fs = std::filesystem;

// Each scene file gets its own store and scene, so nothing saved or loaded for the first reaches
// the second. The ASSERT checks return from the whole test, so a failure in one file also ends the
// run before the next.
TEST(BoardContent, EachBoardHasTwelveCellsPicturesAndCollidersWhereItsCellsShow) {
  for (const char* file : {"restaurant.json", "restaurant_demo.json"}) {
    SCOPED_TRACE(file);
    // Declared before the scene so that it is destroyed after it: the scene is tied to this store
    // below.
    engine::SaveStore store;
    engine::Scene scene(file, 3);
    engine::UseSaveStore(scene, store);
    game::RegisterGameComponents();
    engine::Log::Clear();
    scene.MakeCurrent();
    engine::LoadSceneFile(scene, fs::path(CONTENT_DIR) / "scenes" / file, CONTENT_DIR);
    scene.Start();
    // Six frames of 1/60 s give the started components about 0.1 s of scene time before any button
    // is pressed.
    for (int i = 0; i < 6; ++i) scene.Frame(1.0f / 60.0f);

    std::set<std::string> keys;
    int buttons = 0;
    // Each view's panel holds one board; the restaurant's shows once its view button is pressed.
    for (const char* view : {"Kitchen", "Restaurant"}) {
      SCOPED_TRACE(view);
      const engine::GameObject* canvas = scene.Find("Canvas");
      ASSERT_NE(canvas, nullptr);
      const engine::Transform* viewButton = canvas->transform().Find(view);
      ASSERT_NE(viewButton, nullptr);
      viewButton->gameObject().GetComponent<engine::Button>()->Click();
      for (int i = 0; i < 6; ++i) scene.Frame(1.0f / 60.0f);
      // Looked up again after each click, as the single result expected here is the board of the
      // view just opened.
      const auto shown = scene.FindObjectsOfType<game::RightButton>();
      ASSERT_EQ(shown.size(), 1u) << "one board a view";
      for (game::RightButton* button : shown) {
        ++buttons;
        // Exactly one of the two flags is set, so a button sells either chefs or waiters.
        EXPECT_NE(button->chef, button->waiter);
        ASSERT_GE(button->slots.size(), 12u);
        for (const auto& icon : button->slots) {
          ASSERT_TRUE(icon);
          EXPECT_EQ(icon->tag(), "Icon");
          const auto* manager = icon->GetComponent<game::SlotManager>();
          ASSERT_NE(manager, nullptr);
          EXPECT_EQ(manager->Sprites.size(), 7u);
          EXPECT_TRUE(manager->levelText);
          const engine::GameObject& cell = icon->transform().parent()->gameObject();
          EXPECT_EQ(cell.tag(), "Slot");
          // The set drops duplicates: two cells sharing a key would leave 23 entries and fail the
          // count of 24 at the end.
          keys.insert(cell.GetComponent<game::SlotSave>()->slotKey);
          // A ray from the cell's pixels along +z meets the cell's own collider first.
          const glm::vec2 at = cell.GetComponent<engine::RectTransform>()->screenCenter();
          const auto hit =
              engine::Physics::Raycast(scene, {glm::vec3(at, 0.0f), {0, 0, 1}}, 5000.0f,
                                       static_cast<std::uint32_t>(manager->layer));
          // Checked with ASSERT because the next line dereferences the optional.
          ASSERT_TRUE(hit.has_value());
          EXPECT_EQ(hit->gameObject, &cell);
        }
      }
    }
    EXPECT_EQ(buttons, 2);
    // Two boards with at least 12 icons each give 24 keys only if both have exactly 12 and no key
    // repeats, within a board or across the two.
    EXPECT_EQ(keys.size(), 24u) << "every cell its own key";

    const auto& data = *game::AI_Data::instance;
    // Entry 0 is the price with none bought yet. The sum is compared, so the money must cover both
    // purchases together, not just either one.
    EXPECT_GE(game::GameData::instance->totalMoney, data.chefCostData[0] + data.waiterCostData[0])
        << "a new game can buy its first chef and waiter";
  }
}

}  // namespace
