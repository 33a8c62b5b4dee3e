/*
 * Pairs component types with text names in the registry passed in, and some methods of AI_Data and
 * ZelvoEvent with action names. Each group of actions follows the registration of the type that
 * owns them.
 */
#include "kitchen/restaurant_components.h"

#include "analytics/zelvo_event.h"
#include "core/scene/registry.h"
#include "economy/ai_data.h"
#include "kitchen/staff_spawner.h"
#include "service/crowded_manager.h"
#include "service/customer_states.h"

namespace game {

// A type the registry does not know is left out when an object is copied, so a component used on a
// template has to be registered before copies are made. The names are plain strings: renaming a
// class or method does not change them.
void RegisterRestaurantComponents(engine::ComponentRegistry& registry) {
  registry.Register<CrowdedManager>("CrowdedManager");
  registry.Register<Customer>("Customer");
  registry.Register<CallWaiter>("CallWaiter");
  registry.Register<TaskManager>("TaskManager");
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
  registry.Register<ZelvoEvent>("ZelvoEvent");
  registry.Action("InitAnalytics", &ZelvoEvent::InitAnalytics);
  registry.Action("InitSocial", &ZelvoEvent::InitSocial);
  registry.Register<StaffSpawner>("StaffSpawner");
}

}  // namespace game
