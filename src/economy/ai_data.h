// The balancing tables: cooking time and walking speed by staff level, the money price of the
// next chef and waiter, and the gem price of the next station or table of each kind.
//
// Each table is a text resource of one decimal number per line. All nine are read once, when the
// component is created, before any reader looks at them; nothing changes them afterwards.
//
// A line that is not a number (an empty line too, such as the piece after a final line feed)
// stops that table: the numbers before it stay, the rest is not read, and the log names the
// resource and the line. A table shorter than its readers need is a content error: the scene
// check CheckBalancingTables refuses a scene file whose tables are short, naming the resource, so
// that the scene does not start with prices or speeds that would be read past the end of their
// table.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/content/content_error.h"
#include "core/scene/component.h"
#include "core/scene/fields.h"
#include "core/scene/object.h"

namespace engine {
class Scene;
}

namespace game {

class AI_Data : public engine::Behaviour {
 public:
  // Highest staff level with a value of its own; higher levels use this entry.
  static constexpr int kMaxLevel = 6;
  // Highest purchase count with a staff price of its own; later purchases use this entry.
  static constexpr int kMaxStaffCount = 50;

  static engine::Ref<AI_Data> instance;

  engine::TextAsset cookSpeed_Txt;
  engine::TextAsset walkSpeed_Txt;
  engine::TextAsset chefCost_Txt;
  engine::TextAsset waiterCost_Txt;
  engine::TextAsset fry_Txt;
  engine::TextAsset burger_Txt;
  engine::TextAsset pizza_Txt;
  engine::TextAsset sushi_Txt;
  engine::TextAsset table_Txt;

  std::vector<float> cookSpeedData;
  std::vector<float> walkSpeedData;
  std::vector<float> chefCostData;
  std::vector<float> waiterCostData;
  std::vector<float> fryCostData;
  std::vector<float> burgerCostData;
  std::vector<float> pizzaCostData;
  std::vector<float> sushiCostData;
  std::vector<float> tableCostData;

  // Each replaces its list with the numbers of its resource.
  void LoadCookSpeedData();
  void LoadWalkingSpeedData();
  void LoadChefCostData();
  void LoadWaiterCostData();
  void LoadFryData();
  void LoadBurgerData();
  void LoadPizzaData();
  void LoadSushiData();
  void LoadTableData();
  void LoadAll();

  // What is wrong with the nine resources, one error per table, each naming its resource: the
  // two speed tables need entries for levels 0 to 6, the two staff price tables for counts 0 to
  // 50, and each station price table one entry per purchasable slot of its kind in this scene
  // (slots with a fixed price need none). Empty when all is well. Reads the resources, not the
  // lists, so it serves before the component is created.
  std::vector<engine::ContentError> TableErrors() const;

  void Visit(engine::FieldVisitor& v) override;

 protected:
  // Registers the instance and loads the nine tables.
  void Awake() override;
};

// Content check of a loaded scene, before it starts: logs every error of TableErrors of each
// balancing table component of the scene and throws the first one.
void CheckBalancingTables(const engine::Scene& scene, const std::string& file);

// The purchasable slots of scene (components registered as slotType) that take their price from
// a table, counted by kind: fry, burger, pizza, sushi, table. A slot's kind is the first of its
// flags "fry", "burger", "pizza", "sushi", "table" that is set; a slot with a "cost" above 0 has
// a fixed price and is not counted.
std::array<int, 5> TablePricedSlots(const engine::Scene& scene,
                                    std::string_view slotType = "BuySlot");

// One line of a table as a number: white space around it (a carriage return included) and
// group separators in the whole part are accepted. nullopt for anything else, an empty line too.
std::optional<float> ParseTableNumber(std::string_view piece);

// The numbers of asset's text, one per line, up to the first line that is not a number.
struct TableReading {
  std::vector<float> numbers;
  int stopLine = 0;      // the 1-based line that is not a number; 0 when every line was one
  std::string stopText;  // that line, trimmed
};
TableReading ReadTable(const engine::TextAsset& asset);

// Replaces list with ReadTable's numbers; a line that is not a number is logged with the
// resource's name and the line's number and text. True when every line was a number.
bool LoadTable(const engine::TextAsset& asset, std::vector<float>& list);

}  // namespace game
