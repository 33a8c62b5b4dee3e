// What the player robot sees of the running restaurant before it decides: the money and gems,
// which view is showing, the board of that view (which cells show an icon, of which level, and
// where), its buy button, the stations on screen and how many staff each holds, the unlock
// buttons on screen with what they cost, an open purchase panel, and a tutorial hint with the
// place its hand points at. Everything is read from the scene as drawn: screen rectangles of the
// UI, the live camera's view of the world. Nothing here changes the game.
//
// Screen positions are the device's pixels (origin bottom left), as the pointer layer takes them.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

namespace engine {
class GameObject;
class Scene;
}  // namespace engine

namespace app::autoplay {

enum class View { Kitchen, Restaurant };

struct CellLook {
  glm::vec2 at{0.0f};
  int level = 0;  // 0: the cell shows no icon
};

struct BoardLook {
  std::vector<CellLook> cells;
  glm::vec2 title{0.0f};  // a point over the board that no icon covers (drags leave by it)
  glm::vec2 buy{0.0f};
  glm::vec2 buyHalfSize{0.0f};  // half the buy button's size on the screen
  bool buyUsable = false;       // the button is interactable: the money covers the price
  float price = 0.0f;           // the price the button showed when its view was last up
  int FreeCells() const;
};

struct StaffLook {
  glm::vec2 at{0.0f};     // its body's centre on the screen
  bool onScreen = false;  // in view and no UI covers it
  int level = 0;
};

struct StationLook {
  std::string name;
  bool waiters = false;            // the waiters' station; else a kitchen station
  bool onScreen = false;           // its floor is in view and no UI covers it
  glm::vec2 at{0.0f};              // its floor's centre on the screen
  int staff = 0;                   // staff members that belong to it
  int places = 0;                  // benches of a kitchen station, waiting points of the waiters'
  int lowestLevel = 0;             // the lowest level among its staff; 0 without staff
  std::vector<StaffLook> members;  // its staff members in the restaurant, as they stand now
};

struct UnlockLook {
  std::string slot;      // the locked slot's object ("Burger Slot")
  bool station = false;  // unlocks a station; else a table
  View view = View::Kitchen;
  bool onScreen = false;  // its button shows in the current view and nothing covers it
  glm::vec2 at{0.0f};
  float charge = 0.0f;  // the gems a purchase takes now
};

struct PanelLook {
  std::string slot;
  glm::vec2 buy{0.0f}, close{0.0f};
  float charge = 0.0f;
};

// A pointing hand of a tutorial hint that shows: the world object it stands on, if any, else the
// place of the screen it points at.
struct HintLook {
  engine::GameObject* target = nullptr;
  glm::vec2 at{0.0f};
};

struct SceneLook {
  bool ready = false;  // the restaurant is up (its wallet, views and boards are there)
  double money = 0.0;
  float gems = 0.0f;
  int chefsBought = 0, waitersBought = 0;
  // Placed staff by kind (chefs, waiters) and how many of them stand idle now.
  int placed[2] = {}, idle[2] = {};
  // The share of the last minute or so that each kind was busy, as the robot has watched it;
  // negative until it has watched (the player robot fills it in).
  double busy[2] = {-1.0, -1.0};
  View view = View::Kitchen;
  BoardLook boards[2];  // by View; the hidden view's cells as they were left
  std::vector<StationLook> stations;
  std::vector<UnlockLook> unlocks;
  std::optional<PanelLook> panel;  // an open purchase panel
  std::optional<HintLook> hand;
  glm::vec2 viewButtons[2]{};  // the Kitchen and Restaurant buttons
  float scale = 1.0f;          // screen pixels per reference pixel

  const BoardLook& board() const { return boards[static_cast<int>(view)]; }
};

// Looks at scene as it is drawn now.
SceneLook LookAt(engine::Scene& scene);

// Whether the topmost UI element at screen point is object or lies inside it.
bool UiHitsObject(engine::Scene& scene, glm::vec2 point, const engine::GameObject& object);

}  // namespace app::autoplay
