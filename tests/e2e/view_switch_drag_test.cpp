// A board icon held by one finger while a second finger switches the view: the other view's
// board is then under the first finger, and a drop there must not turn a waiter into a chef or
// a chef into a waiter. The icon goes home to its own cell, on its own board.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/save/save_store.h"
#include "support/game_process.h"
#include "support/play_scripts.h"
#include "support/saved_progress.h"
#include "support/temp_folder.h"

namespace {

const std::string kScene = std::string(CONTENT_DIR) + "/scenes/restaurant.json";

struct Case {
  const char* name;
  // The icon held: a waiter's from the dining room, else a chef's from the kitchen.
  bool holdWaiter;
  // The other board's Cell 1 holds a level-1 icon (a merge), else the drop is on a free cell.
  bool otherHasIcon;
};

// The script: icons bought on the boards the case needs, then the held icon pressed by finger
// 0, the other view's button tapped by finger 1, and the icon released on the other board.
std::string Script(const Case& c) {
  using namespace test::play;
  const std::string kitchen = "Canvas/Kitchen Panel/", dining = "Canvas/Restaurant Panel/";
  const std::string& own = c.holdWaiter ? dining : kitchen;
  const std::string& other = c.holdWaiter ? kitchen : dining;
  const std::string ownView = c.holdWaiter ? "Canvas/Restaurant" : "Canvas/Kitchen";
  const std::string otherView = c.holdWaiter ? "Canvas/Kitchen" : "Canvas/Restaurant";
  Writer w;
  double t = 1.0;
  if (c.otherHasIcon) {
    w.Click(t, Ui(otherView));
    w.Click(t + 1.0, Ui(other + "Buy"));
    t += 2.0;
  }
  w.Click(t, Ui(ownView));
  w.Click(t + 1.0, Ui(own + "Buy"));
  t += 2.0;
  w.Event(t, "press", Ui(own + "Cell 1"), 0);
  w.Event(t + 0.1, "move", Ui(own + "Cell 2"), 0);
  w.Event(t + 0.3, "press", Ui(otherView), 1);
  w.Event(t + 0.4, "release", Ui(otherView), 1);
  const std::string target = Ui(other + (c.otherHasIcon ? "Cell 1" : "Cell 5"));
  w.Event(t + 1.2, "move", target, 0);
  w.Event(t + 1.4, "move", target, 0);
  w.Event(t + 1.5, "release", target, 0);
  return w.Text();
}

TEST(ViewSwitchDrag, AnIconDroppedOnTheOtherViewsBoardGoesHomeAndKeepsItsKind) {
  const Case cases[] = {
      {"a waiter onto a free cell of the chefs' board", true, false},
      {"a chef onto a free cell of the waiters' board", false, false},
      {"a waiter onto a chef of its level", true, true},
      {"a chef onto a waiter of its level", false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const test::TempFolder folder;
    {
      engine::SaveStore store(folder / "save.db");
      store.SetDouble("Money", 10000.0);
      // Past the tutorial (a waiter at work), whose steps would let neither view button through.
      store.SetInt("Tutoll", 12);
      store.SetInt("TotalWaiter", 1);
      store.SetIntList("staff.waiters", {1});
    }
    const auto script = folder / "play.jsonl";
    std::ofstream(script) << Script(c);
    test::GameProcess game(folder.path(), {"--headless", "--audit", "--json", "--scene", kScene,
                                           "--save", (folder / "save.db").string(), "--seed", "7",
                                           "--seconds", "8", "--input", script.string()});
    EXPECT_EQ(game.ExitCode(), 0) << game.output();

    const test::SavedProgress saved(folder / "save.db");
    EXPECT_EQ(saved.ChefUnits(), saved.chefs);
    EXPECT_EQ(saved.WaiterUnits(), saved.waiters);
    const int held = c.holdWaiter ? 1 : 0, other = 1 - held;
    EXPECT_EQ(saved.board[held][0], 1) << "the held icon is home in its own cell";
    EXPECT_EQ(saved.board[other][0], c.otherHasIcon ? 1 : 0)
        << "the other board's icon is as it was";
    EXPECT_EQ(saved.board[other][4], 0) << "nothing arrived on the other board";
  }
}

}  // namespace
