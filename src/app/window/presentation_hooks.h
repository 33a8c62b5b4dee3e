// What the game tells the window's feedback and sound about itself: the wallet, where payments
// are taken, the gems in flight and the staff held by a pointer. Plain functions, no window
// types, so that start-up code can set them without knowing SDL or ImGui (as the debug overlay's
// hooks). Unset hooks give no feedback of their kind. Read only: the window never changes the
// game through them.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include <glm/glm.hpp>

namespace engine {
class Scene;
class Text;
}  // namespace engine

namespace app {

struct WalletView {
  double money = 0.0;
  float gems = 0.0f;
  const engine::Text* moneyLabel = nullptr;  // the label that shows the money, if any
};

struct FlyingGem {
  std::uint64_t id = 0;  // the same over the gem's whole flight
  glm::vec3 position{0.0f};
};

// A thing of the world that the feedback follows by id: an unlocked station or table, a staff
// member at work (with its level).
struct WorldThing {
  std::uint64_t id = 0;
  glm::vec3 position{0.0f};
  int level = 0;
};

struct PresentationHooks {
  std::function<std::optional<WalletView>(const engine::Scene&)> wallet;
  // Where money is credited (the cashier), in world space.
  std::function<std::optional<glm::vec3>(const engine::Scene&)> paymentPoint;
  std::function<void(const engine::Scene&, std::vector<FlyingGem>&)> flyingGems;
  // How many staff members a finger or the mouse holds now.
  std::function<int(const engine::Scene&)> staffHeld;
  // Merges on the boards so far, and goals reached (the next-goal line) so far.
  std::function<int(const engine::Scene&)> merges;
  std::function<int(const engine::Scene&)> goalsReached;
  // The stations and tables unlocked so far, and the staff members in the world, not carried.
  std::function<void(const engine::Scene&, std::vector<WorldThing>&)> unlocked;
  std::function<void(const engine::Scene&, std::vector<WorldThing>&)> staff;
};

PresentationHooks& Presentation();

}  // namespace app
