// The agent's actions that move food and money: ordering a meal, putting cooked food on the
// counter, putting a plate on a table, handing the coins to the cashier, and the gem.
#include "agents/ai.h"
#include "agents/food.h"
#include "agents/food_controller.h"
#include "agents/table_controller.h"
#include "core/scene/scene.h"
#include "core/scene/transform.h"
#include "core/tween/tween.h"
#include "economy/game_data.h"
#include "economy/money_controlller.h"

namespace game {

namespace {

const glm::quat kNoRotation{1.0f, 0.0f, 0.0f, 0.0f};

}  // namespace

void AI::SellectAFood(int id) {
  Dispatcher* manager = _tableManager ? _tableManager.Get() : Dispatcher::Instance();
  TableController* table = myTable.Get();
  if (!manager || !table) return;
  const auto& foods = manager->OrderableFoods();
  if (id < 0 || id >= static_cast<int>(foods.size())) return;
  engine::GameObject* entry = foods[static_cast<std::size_t>(id)].Get();
  if (!entry) return;
  engine::Transform* spot = table->indicators.directionPos.Get();
  manager->SetMeal(entry->tag(), spot ? spot->position() : transform().position(), *this);
}

void AI::DropTheFood() {
  if (!isChef) return;
  engine::GameObject* held = food.Get();
  GetPointController* pool = dropFoodPoint.Get();
  if (!held || !pool) return;
  std::shared_ptr<PointsData> slot = pool->GetPost();
  if (!slot) return;  // a counter without slots is reported when the scene loads

  engine::GameObject& copy = scene().Instantiate(*held, PointPosition(*slot), kNoRotation);
  copy.transform().localEulerAngles(CounterAngles(held->tag()));
  copy.SetActive(true);
  if (auto* marker = copy.GetComponent<FoodController>()) marker->myPoint = slot;
  gFood = &copy;
  MarkReadyLater(&copy);
}

void AI::MarkReadyLater(engine::Ref<engine::GameObject> item) {
  // The dispatcher, not the chef, owns the delayed call: a chef picked up or destroyed within
  // the second would take the call with it, and the item would hold its counter slot for good.
  // The item is bound into the call, so a second drop within the second does not replace it.
  engine::Ref<Dispatcher> manager = _tableManager ? _tableManager.Get() : Dispatcher::Instance();
  if (!manager) return;
  manager->InvokeFunction(
      [manager, item] {
        if (manager && item) manager->AddReadyFood(item);
      },
      1.0f);
}

engine::GameObject* AI::DropTheFoodForTable(glm::vec3 pos) {
  engine::GameObject* held = food.Get();
  if (!held) return nullptr;
  engine::GameObject& copy = scene().Instantiate(*held, pos, kNoRotation);
  copy.transform().localEulerAngles(TableAngles(held->tag()));
  copy.SetActive(true);
  return &copy;
}

void AI::LoadTheCoins() {
  FlyTheCoins();
  CreditPayment();
}

void AI::FlyTheCoins() {
  if (!_moneyControlller)
    _moneyControlller = gameObject().GetComponentInChildren<MoneyControlller>(true);
  if (MoneyControlller* coins = _moneyControlller.Get()) coins->StartRoutine(coins->MoveTo());
}

float AI::CreditPayment() {
  const float price = food ? PriceOfFood(food->tag()) : 0.0f;
  if (price > 0.0f && GameData::instance) GameData::instance->SetMoney(price);
  return price;
}

void AI::MoveToGeme() {
  engine::GameObject* prefab = GemPrefab.Get();
  if (!prefab) {
    // Nothing to fly: the payment's gem still counts.
    if (GameData::instance) GameData::instance->SetGem(1.0f);
    return;
  }
  engine::GameObject& gem = scene().Instantiate(*prefab, transform().position(), kNoRotation);
  engine::Ref<engine::GameObject> gemRef = &gem;
  engine::Tweens::Move(gem.transform(), GetIconPos(), 0.3f).OnComplete([gemRef] {
    if (engine::GameObject* g = gemRef.Get()) g->scene().Destroy(*g);
    if (GameData::instance) GameData::instance->SetGem(1.0f);
  });
}

glm::vec3 AI::GetIconPos() {
  engine::Camera* camera = cam.Get();
  engine::Transform* icon = gemTarger.Get();
  if (!camera || !icon) return transform().position();
  const glm::vec3 screen = icon->position();
  const float depth = transform().position().z - camera->transform().position().z;
  return camera->ScreenToWorldPoint(glm::vec3(screen.x, screen.y, depth));
}

}  // namespace game
