// Watches the customers of a scene, frame by frame, for service that stalls: the longest time a
// customer waits to pay while a waiter is free, and the longest time a customer waits for its
// meal while a waiter is free and a plate of its food is ready on the counter.
// Call Frame(scene) after every frame.
#pragma once

#include <algorithm>
#include <map>
#include <string>

#include "agents/ai.h"
#include "core/scene/scene.h"
#include "service/customer_states.h"
#include "service/table_manager.h"

namespace test {

class ServiceWatch {
 public:
  explicit ServiceWatch(float step) : step_(step) {}

  void Frame(const engine::Scene& scene) {
    ++frame_;
    game::TableManager* manager = game::TableManager::Instance();
    const bool waiterFree =
        manager && std::any_of(manager->waiter.begin(), manager->waiter.end(),
                               [](const engine::Ref<game::AI>& w) { return w.Get() != nullptr; });
    for (const game::AI* agent : scene.FindObjectsOfType<game::AI>()) {
      if (agent->isWaiter || agent->isChef) continue;
      Wait& w = waits_[agent];
      w.seen = frame_;
      const game::AIState* order = agent->activeOrder.get();
      const bool paying = dynamic_cast<const game::PayState*>(order) && !agent->payed;
      const auto* meal = dynamic_cast<const game::MealOrderState*>(order);
      const bool waitingForMeal =
          meal && !agent->foodOnTheTable && manager && Ready(*manager, OrderedTag(*manager, *meal));
      w.pay = paying && waiterFree ? w.pay + step_ : 0.0f;
      w.meal = waitingForMeal && waiterFree ? w.meal + step_ : 0.0f;
      if (w.pay > longestPay_) {
        longestPay_ = w.pay;
        payWhat_ = agent->gameObject().name() + " at " + std::to_string(frame_ * step_) + " s";
      }
      if (w.meal > longestMeal_) {
        longestMeal_ = w.meal;
        mealWhat_ = agent->gameObject().name() + " at " + std::to_string(frame_ * step_) + " s";
      }
    }
    std::erase_if(waits_, [this](const auto& entry) { return entry.second.seen != frame_; });
  }

  float longestPay() const { return longestPay_; }
  const std::string& payWhat() const { return payWhat_; }
  float longestMeal() const { return longestMeal_; }
  const std::string& mealWhat() const { return mealWhat_; }

 private:
  struct Wait {
    float pay = 0.0f;
    float meal = 0.0f;
    long seen = 0;
  };

  static std::string OrderedTag(const game::TableManager& manager,
                                const game::MealOrderState& meal) {
    if (meal.ordered < 0 || meal.ordered >= static_cast<int>(manager.foodTagList.size())) return {};
    const engine::GameObject* entry =
        manager.foodTagList[static_cast<std::size_t>(meal.ordered)].Get();
    return entry ? entry->tag() : std::string();
  }

  static bool Ready(const game::TableManager& manager, const std::string& tag) {
    if (tag.empty()) return false;
    return std::any_of(manager.foods.begin(), manager.foods.end(),
                       [&tag](const engine::Ref<engine::GameObject>& item) {
                         return item.Get() && item->tag() == tag;
                       });
  }

  float step_;
  long frame_ = 0;
  std::map<const game::AI*, Wait> waits_;
  float longestPay_ = 0.0f;
  std::string payWhat_;
  float longestMeal_ = 0.0f;
  std::string mealWhat_;
};

}  // namespace test
