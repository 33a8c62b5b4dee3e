// Input scripts of play on the shipped restaurant, for long runs: a steady player who buys,
// merges, places staff and unlocks in a two-minute round, and a monkey of random presses, drags
// and releases over the whole screen and the real controls of both views.
//
// Both keep to targets that are there whatever happened: the view buttons, the shown view's
// board, the fry and waiters' stations (open from the start); the unlock buttons and the
// purchase panels' Buy, which come and go, are pressed by their screen position.
#pragma once

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace test {

// A finished script: its text and how many game seconds it needs to play to its end.
struct PlayScript {
  std::string text;
  double seconds = 0;
};

namespace play {

inline constexpr int kCells = 12;
// Where the locked slots' unlock buttons sit in each view (over their stations and tables), and
// the purchase panel's Buy and Close buttons. An unlock leaves its purchase panel open.
inline const std::vector<std::string> kKitchenUnlocks = {"[820, 486]", "[243, 655]", "[837, 655]"};
inline const std::vector<std::string> kDiningUnlocks = {"[293, 721]", "[540, 721]", "[280, 875]",
                                                        "[540, 875]"};
inline constexpr const char* kPurchaseBuy = "[540, 810]";
inline constexpr const char* kPurchaseClose = "[540, 930]";
// Where the view buttons' strip begins, at the bottom of the screen.
inline constexpr int kViewStrip = 1760;

inline std::string Ui(const std::string& path) { return "{\"ui\": \"" + path + "\"}"; }
inline std::string Object(const std::string& path) { return "{\"object\": \"" + path + "\"}"; }

class Writer {
 public:
  // finger: a touch of that id; -1 the mouse.
  void Event(double t, const char* action, const std::string& at, int finger = -1) {
    out_ << "{\"t\": " << t << ", \"" << action << "\": " << at;
    if (finger >= 0) out_ << ", \"finger\": " << finger;
    out_ << "}\n";
  }
  void Click(double t, const std::string& at) {
    Event(t, "press", at);
    Event(t + 0.1, "release", at);
  }
  // A press at from, two moves on the way and a release at to, over 0.6 s.
  void Drag(double t, const std::string& from, const std::string& to) {
    Event(t, "press", from);
    Event(t + 0.1, "move", from);
    Event(t + 0.3, "move", to);
    Event(t + 0.5, "move", to);
    Event(t + 0.6, "release", to);
  }
  std::string Text() const { return out_.str(); }

 private:
  std::ostringstream out_;
};

}  // namespace play

// Rounds of a player every 120 s until seconds: in the kitchen two chefs bought, Cell 1 dragged
// onto Cell 2 (a merge when their levels match), Cell 2 placed at a kitchen station, an unlock
// tried (its button, Buy, Close); then in the dining room a waiter bought and placed, an unlock
// tried; then back to the kitchen. Round n tries the n-th unlock button of each view.
inline PlayScript PlayerScript(double seconds) {
  using namespace play;
  Writer w;
  const std::string kitchen = "Canvas/Kitchen Panel/", dining = "Canvas/Restaurant Panel/";
  auto unlock = [&w](double t, const std::string& button) {
    w.Click(t, button);
    w.Click(t + 0.5, kPurchaseBuy);
    w.Click(t + 1.0, kPurchaseClose);
  };
  double t = 1.0;
  for (std::size_t round = 0; t + 12.0 < seconds; t += 120.0, ++round) {
    w.Click(t, Ui(kitchen + "Buy"));
    w.Click(t + 0.5, Ui(kitchen + "Buy"));
    w.Drag(t + 1.0, Ui(kitchen + "Cell 1"), Ui(kitchen + "Cell 2"));
    // The kitchen's stations in turn: the fry station, then those that the unlocks open, where
    // their unlock buttons were.
    const std::size_t station = round % (kKitchenUnlocks.size() + 1);
    w.Drag(t + 2.0, Ui(kitchen + "Cell 2"),
           station == 0 ? Object("Fry Station/Floor Area") : kKitchenUnlocks[station - 1]);
    unlock(t + 3.0, kKitchenUnlocks[round % kKitchenUnlocks.size()]);
    w.Click(t + 4.5, Ui("Canvas/Restaurant"));
    w.Click(t + 5.5, Ui(dining + "Buy"));
    w.Drag(t + 6.0, Ui(dining + "Cell 1"), Object("Waiter Station/Floor Area"));
    unlock(t + 7.0, kDiningUnlocks[round % kDiningUnlocks.size()]);
    w.Click(t + 8.5, Ui("Canvas/Kitchen"));
  }
  return {w.Text(), std::max(seconds, t)};
}

// events random presses, drags and releases (and now and then a view switch, a tap on a buy
// button or a touch of a second finger, and a pause of a second), seeded. view: the view that
// the game opens on (a new game the kitchen; a save past the tutorial's eighth step the
// restaurant).
inline PlayScript MonkeyScript(int events, std::uint32_t seed, std::string view = "Kitchen") {
  using namespace play;
  std::mt19937 random(seed);
  auto pick = [&](int n) { return static_cast<int>(random() % static_cast<std::uint32_t>(n)); };
  auto panel = [&] { return "Canvas/" + view + " Panel/"; };
  auto place = [&]() -> std::string {
    switch (pick(10)) {
      case 0: return Ui(panel() + "Buy");
      case 1:
      case 2:
      case 3: return Ui(panel() + "Cell " + std::to_string(1 + pick(kCells)));
      case 4: return Object(pick(2) ? "Fry Station/Floor Area" : "Waiter Station/Floor Area");
      case 5: return Object("Fry Station/Bench " + std::to_string(1 + pick(2)));
      case 6: {
        const auto& unlocks = view == "Kitchen" ? kKitchenUnlocks : kDiningUnlocks;
        return pick(2) ? unlocks[static_cast<std::size_t>(pick(static_cast<int>(unlocks.size())))]
                       : pick(2) ? kPurchaseBuy : kPurchaseClose;
      }
      // Anywhere above the view buttons' strip: a random tap there would switch the view
      // behind the script's back, and its named board cells would then be hidden.
      default: return "[" + std::to_string(pick(1080)) + ", " + std::to_string(pick(kViewStrip)) + "]";
    }
  };
  Writer w;
  double t = 1.0;
  for (int e = 0; e < events;) {
    const int kind = pick(16);
    if (pick(12) == 0) t += 1.0;  // a pause, in which the audit counts the staff
    if (kind < 2) {  // a switch to the other view, which blends for half a second
      view = view == "Kitchen" ? "Restaurant" : "Kitchen";
      w.Click(t, Ui("Canvas/" + view));
      e += 2;
      t += 0.6;
    } else if (kind < 5) {  // a tap on a buy button, an unlock button or a purchase panel's Buy
      const auto& unlocks = view == "Kitchen" ? kKitchenUnlocks : kDiningUnlocks;
      w.Click(t, kind == 2   ? Ui(panel() + "Buy")
                 : kind == 3 ? unlocks[static_cast<std::size_t>(pick(static_cast<int>(unlocks.size())))]
                             : kPurchaseBuy);
      e += 2;
      t += 0.3;
    } else if (kind == 5) {  // a second finger's tap anywhere
      const std::string at = place();
      w.Event(t, "press", at, 1);
      w.Event(t + 0.1, "release", at, 1);
      e += 2;
      t += 0.2;
    } else {
      w.Event(t, "press", place());
      ++e;
      const int moves = pick(4);
      for (int m = 0; m < moves && e < events; ++m, ++e) {
        t += 0.05 + 0.05 * pick(4);
        w.Event(t, "move", place());
      }
      t += 0.05 + 0.05 * pick(6);
      w.Event(t, "release", place());
      ++e;
      t += 0.05 + 0.1 * pick(5);
    }
  }
  return {w.Text(), t + 5.0};
}

// The command-line arguments that make the game play for the long runs: the player robot, which
// follows the tutorial, buys, merges, places and unlocks as a player would.
inline std::vector<std::string> PlayerArguments(const std::filesystem::path& /*folder*/, double /*seconds*/) {
  return {"--autoplay"};
}

}  // namespace test
