#include "game_components.h"

#include "agents/ai.h"
#include "agents/animation_controller.h"
#include "core/core_components.h"
#include "core/scene/registry.h"
#include "core/content/scene_loader.h"
#include "economy/game_data.h"
#include "economy/money_controlller.h"
#include "kitchen/bench_controller.h"
#include "kitchen/build_controller.h"
#include "kitchen/chef_controller.h"
#include "kitchen/drag_manager.h"
#include "kitchen/restaurant_components.h"
#include "service/food_controller.h"
#include "service/point_pool.h"
#include "service/table_controller.h"
#include "service/table_manager.h"

namespace game {

void RegisterGameComponents() {
  static bool done = false;
  if (done) return;
  done = true;
  engine::RegisterCoreComponents();

  auto& registry = engine::ComponentRegistry::Get();

  // Scenes whose counter pools are empty, or whose waiters have nowhere to patrol, are refused.
  engine::AddSceneCheck(CheckPointPools);

  // Agents.
  registry.Register<AI>("AI");
  registry.Action("SortLink", &AI::SortLink);
  registry.Action("CheckStatus", &AI::CheckStatus);
  registry.Action("OrderIsDone", &AI::OrderIsDone);
  registry.Action("DestroyMe", &AI::DestroyMe);
  registry.Action("DropTheFood", &AI::DropTheFood);
  registry.Action("LoadTheCoins", &AI::LoadTheCoins);
  registry.Action("MoveToGeme", &AI::MoveToGeme);
  registry.Register<AnimationController>("AnimationController");
  registry.Action("DeActiveAllProps", &AnimationController::DeActiveAllProps);

  // Service.
  registry.Register<TableManager>("TableManager");
  registry.Register<TableController>("TableController");
  registry.Register<AddChair>("AddChair");
  registry.Register<GetPointController>("GetPointController");
  registry.Register<SortBy>("SortBy");
  registry.Register<FoodController>("FoodController");
  registry.Action("FoodSlotFree", &FoodController::FoodSlotFree);

  // Kitchen: stations, benches and the staff components.
  registry.Register<BuildController>("BuildController");
  registry.Register<BenchController>("BenchController");
  registry.Register<DragManager>("DragManager");
  registry.Register<ChefController>("ChefController");

  // Economy.
  registry.Register<GameData>("GameData");
  registry.Action("AddMoney", &GameData::AddMoney);
  registry.Action("AddGem", &GameData::AddGem);
  registry.Register<MoneyControlller>("MoneyControlller");
  registry.Action("MoneyMoveWhitCurve", &MoneyControlller::MoneyMoveWhitCurve);
  registry.Action("BackToNormal", &MoneyControlller::BackToNormal);

  // Customers, balancing tables, analytics and starting staff.
  RegisterRestaurantComponents(registry);
}

}  // namespace game
