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
#include <iomanip>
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

inline std::string Ui(const std::string& path) { return "{\"ui\": \"" + path + "\"}"; }
inline std::string Object(const std::string& path) { return "{\"object\": \"" + path + "\"}"; }

class Writer {
 public:
  // finger: a touch of that id; -1 the mouse.
  void Event(double t, const char* action, const std::string& at, int finger = -1) {
    // Three decimals at any length of script: the default six digits would merge the events of
    // a long run's later hours into the same frames.
    out_ << "{\"t\": " << std::fixed << std::setprecision(3) << t << ", \"" << action
         << "\": " << at;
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

// Where the boards' cells, the buy button and the view buttons sit: both views' boards lie at
// the same pixels, so a target there is good whatever view a second finger switched to.
inline std::string CellPixel(int i) {  // i from 0 to kCells - 1
  return "[" + std::to_string(345 + 130 * (i % 4)) + ", " + std::to_string(1255 + 130 * (i / 4)) +
         "]";
}
inline constexpr const char* kBuyPixel = "[540, 1655]";
inline constexpr const char* kKitchenButton = "[270, 1830]";
inline constexpr const char* kRestaurantButton = "[810, 1830]";
// The fry station's floor and benches in the kitchen view, and the waiters' station's floor in
// the dining room's: by pixel, so that a station still locked (a new game's fry station) or
// out of the view is pressed all the same.
inline const std::vector<std::string> kStationPixels = {"[250, 480]", "[190, 520]", "[310, 520]",
                                                        "[820, 603]"};

// events random presses, drags and releases, seeded, by the mouse and three fingers at once:
// gestures overlap, so one finger may hold an icon or a staff member while another taps a view
// button, a buy button or the board, or drags something else. The targets: the boards' cells,
// the buy button, the view buttons, the unlock buttons and purchase panels of both views, the
// stations and anywhere on the screen, all by pixel. Now and then every pointer is up for a
// second, in which the audit counts the staff.
inline PlayScript MonkeyScript(int events, std::uint32_t seed) {
  using namespace play;
  std::mt19937 random(seed);
  auto pick = [&](int n) { return static_cast<int>(random() % static_cast<std::uint32_t>(n)); };
  auto among = [&](const std::vector<std::string>& list) {
    return list[static_cast<std::size_t>(pick(static_cast<int>(list.size())))];
  };
  auto place = [&]() -> std::string {
    switch (pick(12)) {
      case 0: return kBuyPixel;
      case 1:
      case 2:
      case 3:
      case 4: return CellPixel(pick(kCells));
      case 5:
      case 6: return among(kStationPixels);
      case 7: return pick(2) ? among(kKitchenUnlocks) : among(kDiningUnlocks);
      case 8: return pick(2) ? kPurchaseBuy : kPurchaseClose;
      case 9: return pick(2) ? kKitchenButton : kRestaurantButton;
      default: return "[" + std::to_string(pick(1080)) + ", " + std::to_string(pick(1920)) + "]";
    }
  };
  struct Timed {
    double t;
    const char* action;
    std::string at;
    int pointer;  // -1 the mouse, else a finger
  };
  std::vector<Timed> timeline;
  constexpr int kPointers = 4;              // the mouse and fingers 0 to 2
  double freeAt[kPointers] = {0, 0, 0, 0};  // when each pointer is up and may press again
  double t = 1.0;
  for (int e = 0; e < events;) {
    if (pick(12) == 0) t = std::max(t, *std::max_element(freeAt, freeAt + kPointers)) + 1.0;
    int pointer = pick(kPointers);
    for (int tries = 0; freeAt[pointer] > t && tries < kPointers; ++tries)
      pointer = (pointer + 1) % kPointers;
    if (freeAt[pointer] > t) {
      t = *std::min_element(freeAt, freeAt + kPointers);
      continue;
    }
    const int finger = pointer - 1;
    double end = t;
    const int kind = pick(16);
    if (kind < 4) {  // a tap: a view switch (which blends for half a second), a buy or an unlock
      const std::string at = kind < 2   ? (pick(2) ? kKitchenButton : kRestaurantButton)
                             : kind < 3 ? std::string(kBuyPixel)
                                        : place();
      end = t + 0.1;
      timeline.push_back({t, "press", at, finger});
      timeline.push_back({end, "release", at, finger});
      e += 2;
    } else {  // a press, a few moves and a release, anywhere
      timeline.push_back({t, "press", place(), finger});
      ++e;
      const int moves = pick(5);
      for (int m = 0; m < moves && e < events; ++m, ++e) {
        end += 0.05 + 0.05 * pick(4);
        timeline.push_back({end, "move", place(), finger});
      }
      end += 0.05 + 0.05 * pick(6);
      timeline.push_back({end, "release", place(), finger});
      ++e;
    }
    freeAt[pointer] = end + 0.05;
    t += 0.05 + 0.05 * pick(6);  // the next gesture often starts while this one runs
  }
  // Each pointer's events are in order already; the pointers' are interleaved by time.
  std::stable_sort(timeline.begin(), timeline.end(),
                   [](const Timed& a, const Timed& b) { return a.t < b.t; });
  Writer w;
  for (const Timed& event : timeline) w.Event(event.t, event.action, event.at, event.pointer);
  const double last = timeline.empty() ? t : timeline.back().t;
  return {w.Text(), last + 5.0};
}

// The command-line arguments that make the game play for the long runs: the player robot, which
// follows the tutorial, buys, merges, places and unlocks as a player would.
inline std::vector<std::string> PlayerArguments(const std::filesystem::path& /*folder*/,
                                                double /*seconds*/) {
  return {"--autoplay"};
}

}  // namespace test
