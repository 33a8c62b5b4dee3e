/*
 * Fills the engine's component registry with the game's component classes and, for some of them,
 * with named member functions that scene data can use as actions. One guarded entry point
 * registers the core components, hands five scene checks to the engine, then passes the one shared
 * registry through seven helpers, split by area of the game. The strings are the contract with the
 * scenes, so an odd spelling has to stay as long as a scene uses it. In each helper a class is
 * registered before its own actions, and the member pointer tells which class an action belongs
 * to.
 */
#include "game_components.h"

#include "content_checks.h"
#include "save_key_check.h"

#include "agents/ai.h"
#include "agents/animation_controller.h"
#include "agents/food_controller.h"
#include "agents/point_pool.h"
#include "agents/table_controller.h"
#include "analytics/zelvo_event.h"
#include "board/board_collider.h"
#include "board/envoy_controller.h"
#include "board/right_button.h"
#include "board/slot.h"
#include "board/slot_manager.h"
#include "board/slot_save.h"
#include "board/slot_save_link.h"
#include "core/content/scene_loader.h"
#include "core/core_components.h"
#include "core/scene/registry.h"
#include "economy/ai_data.h"
#include "economy/buy_slot.h"
#include "economy/game_data.h"
#include "economy/money_controlller.h"
#include "kitchen/bench_controller.h"
#include "kitchen/build_controller.h"
#include "kitchen/chef_controller.h"
#include "kitchen/drag_manager.h"
#include "kitchen/reference_controller.h"
#include "kitchen/save_and_load.h"
#include "kitchen/sort_by.h"
#include "kitchen/speeder.h"
#include "kitchen/station_marker.h"
#include "kitchen/type_controller.h"
#include "onboarding/cam_controller.h"
#include "onboarding/close_panel.h"
#include "onboarding/look_at.h"
#include "onboarding/m_follow.h"
#include "onboarding/next_goal.h"
#include "onboarding/p_cam.h"
#include "onboarding/show_panels.h"
#include "onboarding/tutorial.h"
#include "onboarding/tutorial_gate.h"
#include "onboarding/video_effect.h"
#include "service/crowded_manager.h"
#include "service/customer_states.h"
#include "service/table_manager.h"

namespace game {

namespace {

void RegisterAgents(engine::ComponentRegistry& registry) {
  // InvariantAudit times how long an AI stays in one state. It restarts that time when the state
  // machine's change count moves, so an agent that leaves a state and enters it again between two
  // samples does not count as stuck.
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
  // The shared pieces of the service loop: tables, point pools and counter items.
  registry.Register<TableController>("TableController");
  registry.Register<AddChair>("AddChair");
  registry.Register<GetPointController>("GetPointController");
  registry.Register<FoodController>("FoodController");
  registry.Action("FoodSlotFree", &FoodController::FoodSlotFree);
}

// No class of this group has an action, so a scene can carry these components but has no method of
// theirs to name.
void RegisterService(engine::ComponentRegistry& registry) {
  registry.Register<TableManager>("TableManager");
  registry.Register<CrowdedManager>("CrowdedManager");
  // Components without behaviour, kept for scenes that carry them.
  registry.Register<Customer>("Customer");
  registry.Register<CallWaiter>("CallWaiter");
  registry.Register<TaskManager>("TaskManager");
}

void RegisterKitchen(engine::ComponentRegistry& registry) {
  registry.Register<BuildController>("BuildController");
  registry.Register<BenchController>("BenchController");
  registry.Register<SortBy>("SortBy");
  registry.Register<DragManager>("DragManager");
  // A staff member's FingerSelectable names these as its select and deselect actions.
  registry.Action("Sellected", &DragManager::Sellected);
  // SlotManager and EnvoyController register an action of this same name. The text alone therefore
  // does not identify a method; the class in the member pointer has to be right on each of the
  // three lines.
  registry.Action("DeSellected", &DragManager::DeSellected);
  registry.Action("BactToStartPos", &DragManager::BactToStartPos);
  // Waiters need this component as well as chefs: the audit takes an AI for staff when it is
  // flagged as chef or waiter and its object also has a ChefController.
  registry.Register<ChefController>("ChefController");
  registry.Action("SetValueForUpgrade", &ChefController::SetValueForUpgrade);
  registry.Action("ReControl", &ChefController::ReControl);
  registry.Action("CleanOrderList", &ChefController::CleanOrderList);
  registry.Action("Ramada", &ChefController::Ramada);
  // The audit reads the rosters through this type. The levels a roster starts with count as staff
  // nobody bought, and a level n stands for 2^(n-1) purchases, so start levels 1 and 3 add 1 + 4 =
  // 5.
  registry.Register<SaveAndLoad>("SaveAndLoad");
  registry.Action("SaveLevel", &SaveAndLoad::SaveLevel);
  registry.Action("LoadStaffs", &SaveAndLoad::LoadStaffs);
  registry.Register<TypeController>("TypeController");
  registry.Action("SellectColor", &TypeController::SellectColor);
  registry.Register<Speeder>("Speeder");
  registry.Register<StationMarker>("StationMarker");
  registry.Register<ReferenceController>("ReferenceController");
  registry.Action("NavmeshEnable", &ReferenceController::NavmeshEnable);
}

void RegisterBoard(engine::ComponentRegistry& registry) {
  // The audit adds the level a cell holds to the same sum as the rosters: an icon of level 4
  // counts as 8 purchases, and an empty cell, level 0, as none.
  registry.Register<Slot>("Slot");
  registry.Register<SlotManager>("SlotManager");
  // An icon's FingerDownDetector and FingerSelectable name these as its drag's start and end.
  registry.Action("SellectedSlot", &SlotManager::SellectedSlot);
  registry.Action("DeSellected", &SlotManager::DeSellected);
  registry.Action("SellectSprite", &SlotManager::SellectSprite);
  registry.Action("RetunrToNormal", &SlotManager::RetunrToNormal);
  registry.Action("DeSellectedEnvoy", &SlotManager::DeSellectedEnvoy);
  registry.Register<SlotSave>("SlotSave");
  registry.Action("LoadSlot", &SlotSave::LoadSlot);
  registry.Register<SlotSaveLink>("SlotSaveLink");
  registry.Action("LinkT", &SlotSaveLink::LinkT);
  registry.Action("LinkF", &SlotSaveLink::LinkF);
  // The audit tells waiter icons from chef icons by the slots listed on a button whose waiter flag
  // is set; an icon on no such list is counted as a chef.
  registry.Register<RightButton>("RightButton");
  registry.Action("GetAStafIcon", &RightButton::GetAStafIcon);
  registry.Register<EnvoyController>("EnvoyController");
  registry.Action("DeSellected", &EnvoyController::DeSellected);
  registry.Action("UnSellected", &EnvoyController::UnSellected);
  // Put first among a carried staff member's deselect actions (see EnvoyController).
  registry.Action("TestBoard", &EnvoyController::TestBoard);
  registry.Register<BoardCollider>("BoardCollider");
}

void RegisterEconomy(engine::ComponentRegistry& registry) {
  // InvariantAudit compares this wallet's totals with the saved balances. The tolerance is
  // relative, a millionth of the larger amount and at least 0.000001, so balances near 5,000,000
  // may differ by about 5.
  registry.Register<GameData>("GameData");
  registry.Action("AddMoney", &GameData::AddMoney);
  registry.Action("AddGem", &GameData::AddGem);
  registry.Register<MoneyControlller>("MoneyControlller");
  registry.Action("MoneyMoveWhitCurve", &MoneyControlller::MoneyMoveWhitCurve);
  registry.Action("BackToNormal", &MoneyControlller::BackToNormal);
  // The audit prices purchases from these tables, with the purchase count as index: going from
  // count 2 to 5 adds entries 2, 3 and 4. For an unlock, an index past the end is priced at 0, so
  // a table of four entries adds nothing for entry 4.
  registry.Register<AI_Data>("AI_Data");
  registry.Action("LoadCookSpeedData", &AI_Data::LoadCookSpeedData);
  registry.Action("LoadWalkingSpeedData", &AI_Data::LoadWalkingSpeedData);
  registry.Action("LoadChefCostData", &AI_Data::LoadChefCostData);
  registry.Action("LoadWaiterCostData", &AI_Data::LoadWaiterCostData);
  registry.Action("LoadFryData", &AI_Data::LoadFryData);
  registry.Action("LoadBurgerData", &AI_Data::LoadBurgerData);
  registry.Action("LoadPizzaData", &AI_Data::LoadPizzaData);
  registry.Action("LoadSushiData", &AI_Data::LoadSushiData);
  registry.Action("LoadTableData", &AI_Data::LoadTableData);
  // A slot with a cost above zero has a fixed price. One such slot on a live object makes the
  // audit skip its comparison of unlock prices with the tables for the whole scene.
  registry.Register<BuySlot>("BuySlot");
  // DragManager has an action of this name too; here it leads to the method of BuySlot.
  registry.Action("Sellected", &BuySlot::Sellected);
  registry.Action("LoadGame", &BuySlot::LoadGame);
  registry.Action("LoadData", &BuySlot::LoadData);
  registry.Register<BuyCanvas>("BuyCanvas");
}

void RegisterOnboarding(engine::ComponentRegistry& registry) {
  registry.Register<Tutorial>("Tutorial");
  registry.Register<NextGoal>("NextGoal");
  // Belongs to Tutorial, as the pointer says, although NextGoal is registered just before it.
  registry.Action("NextState", &Tutorial::NextState);
  registry.Register<TutorialGate>("TutorialGate");
  registry.Register<HintControls>("HintControls");
  registry.Register<CamController>("CamController");
  registry.Action("ChangeKit", &CamController::ChangeKit);
  registry.Action("ChangeRes", &CamController::ChangeRes);
  registry.Action("But", &CamController::But);
  registry.Register<PCam>("PCam");
  registry.Register<LookAt>("LookAt");
  registry.Register<M_Follow>("M_Follow");
  registry.Register<VideoEffect>("VideoEffect");
  registry.Register<ClosePanel>("ClosePanel");
  registry.Action("ClosePanelAllPanel", &ClosePanel::ClosePanelAllPanel);
  registry.Register<ShowPanels>("ShowPanels");
  registry.Action("ShowAllPanels", &ShowPanels::ShowAllPanels);
  registry.Register<Loader>("Loader");
  registry.Register<PropController>("PropController");
}

void RegisterAnalytics(engine::ComponentRegistry& registry) {
  registry.Register<ZelvoEvent>("ZelvoEvent");
  registry.Action("InitAnalytics", &ZelvoEvent::InitAnalytics);
  registry.Action("InitSocial", &ZelvoEvent::InitSocial);
}

}  // namespace

void RegisterGameComponents() {
  // Keeps its value between calls, so a second call adds no component or scene check again. It is
  // a plain flag without a lock, which means that calls must not overlap on different threads.
  static bool done = false;
  if (done) return;
  // Set before the work starts, so a call made from within the registration returns at once
  // instead of starting over.
  done = true;
  // Stands behind the same guard, so repeated calls do not register the core components again
  // either.
  engine::RegisterCoreComponents();

  // Scenes whose counter pools are empty, whose waiters have nowhere to patrol, whose
  // balancing tables are too short for their readers, or whose stations have no waiting points
  // are refused.
  engine::AddSceneCheck(CheckPointPools);
  // The checks are handed over as functions and not called here; no scene is examined during
  // registration.
  engine::AddSceneCheck(CheckBalancingTables);
  engine::AddSceneCheck(CheckStationPools);
  // Scenes whose records share a save key, or whose components leave a needed field empty or
  // pointing at the wrong object, are refused too.
  engine::AddSceneCheck(CheckSaveKeys);
  engine::AddSceneCheck(CheckComponentFields);

  // A reference, so the helpers fill the very object that Get() gives to other callers. A class
  // added to the game needs its line in one of these helpers, and a new helper needs its call
  // below.
  auto& registry = engine::ComponentRegistry::Get();
  RegisterAgents(registry);
  RegisterService(registry);
  RegisterKitchen(registry);
  RegisterBoard(registry);
  RegisterEconomy(registry);
  RegisterAnalytics(registry);
  RegisterOnboarding(registry);
}

}  // namespace game
