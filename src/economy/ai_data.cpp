#include "economy/ai_data.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstddef>
#include <cstdio>
#include <string>
#include <typeinfo>

#include "core/compat/compat.h"
#include "core/content/content_error.h"
#include "core/scene/game_object.h"
#include "core/scene/log.h"
#include "core/scene/registry.h"
#include "core/scene/scene.h"

namespace game {

// Unset until an AI_Data awakes; when several do, the latest one replaces the others.
engine::Ref<AI_Data> AI_Data::instance;

namespace {

bool IsSpace(char c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
}
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

std::string_view Trim(std::string_view s) {
  while (!s.empty() && IsSpace(s.front())) s.remove_prefix(1);
  while (!s.empty() && IsSpace(s.back())) s.remove_suffix(1);
  return s;
}

std::string ResourceName(const engine::TextAsset& asset) {
  return asset.path.empty() ? std::string("(unnamed text)") : asset.path;
}

// Reads the kind flags and the fixed price of a purchasable slot through its field listing, so
// that the tables can be checked against the slots of the scene without knowing the slot's class.
class SlotReader final : public engine::FieldVisitor {
 public:
  // The index alone links a kind to its table, so this order must match kKindNames here and the
  // fields and assets arrays in TableErrors.
  std::array<bool, 5> kinds{};  // fry, burger, pizza, sushi, table
  float cost = 0.0f;

  void Value(const char* name, engine::ValuePtr value) override {
    // Fields inside lists and records are passed over, so that a nested "cost" or "fry" is not
    // taken for the slot's own.
    if (depth_ != 0 || !name) return;
    static constexpr std::array<const char*, 5> kKindNames{"fry", "burger", "pizza", "sushi",
                                                           "table"};
    // The variant's pointer type is checked along with the name: a "cost" that is not a float
    // would leave cost at 0, and the slot would count as priced by a table.
    if (auto* flag = std::get_if<bool*>(&value)) {
      for (std::size_t i = 0; i < kKindNames.size(); ++i)
        if (std::string_view(name) == kKindNames[i]) kinds[i] = **flag;
    } else if (auto* number = std::get_if<float*>(&value)) {
      if (std::string_view(name) == "cost") cost = **number;
    }
  }
  void Reference(const char*, const engine::RefAccess&) override {}
  void Enum(const char*, int&, const std::vector<const char*>&) override {}
  void BeginList(const char*, std::size_t, const std::function<void(std::size_t)>&) override {
    ++depth_;
  }
  void EndList() override { --depth_; }
  void BeginRecord(const char*) override { ++depth_; }
  void EndRecord() override { --depth_; }

 private:
  // Number of lists and records now open. Each Begin needs its End, or the fields that follow
  // would be ignored.
  int depth_ = 0;
};

}  // namespace

std::array<int, 5> TablePricedSlots(const engine::Scene& scene, std::string_view slotType) {
  std::array<int, 5> counts{};
  const auto& registry = engine::ComponentRegistry::Get();
  for (const auto& object : scene.objects()) {
    if (object->isTemplate()) continue;
    for (const auto& component : object->components()) {
      const engine::Component& shown = *component;
      const engine::ComponentType* type = registry.Find(typeid(shown));
      if (!type || type->name != slotType) continue;
      SlotReader reader;
      component->Visit(reader);
      if (reader.cost > 0.0f) continue;
      for (std::size_t i = 0; i < reader.kinds.size(); ++i) {
        if (reader.kinds[i]) {
          ++counts[i];
          break;  // the first kind set decides
        }
      }
    }
  }
  return counts;
}

std::optional<float> ParseTableNumber(std::string_view piece) {
  const std::string_view s = Trim(piece);
  // Group separators are dropped from the whole part; anywhere else they make the line invalid.
  std::string plain;
  plain.reserve(s.size());
  std::size_t i = 0;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) {
    if (s[i] == '-') plain.push_back('-');
    ++i;
  }
  bool wholeDigits = false;
  for (; i < s.size(); ++i) {
    const char c = s[i];
    if (IsDigit(c)) {
      plain.push_back(c);
      wholeDigits = true;
    } else if (c == ',' && wholeDigits && i + 1 < s.size() && IsDigit(s[i + 1])) {
      continue;
    } else {
      break;
    }
  }
  plain.append(s.substr(i));
  if (plain.empty() || plain == "-") return std::nullopt;

  float value = 0.0f;
  const char* first = plain.data();
  const char* last = plain.data() + plain.size();
  const auto [end, error] = engine::compat::FromChars(first, last, value);
  // NaN and the infinities are no balancing figure: they stop the table like any other word.
  if (error != std::errc() || end != last || !std::isfinite(value)) return std::nullopt;
  return value;
}

namespace {

// A line that reads as a number but not a finite one of the tables' precision ("nan", "inf",
// "1e99").
bool NonFiniteNumber(std::string_view text) {
  const std::string plain(Trim(text));
  float value = 0.0f;
  const auto [end, error] =
      engine::compat::FromChars(plain.data(), plain.data() + plain.size(), value);
  return !plain.empty() && end == plain.data() + plain.size() &&
         (error == std::errc::result_out_of_range ||
          (error == std::errc() && !std::isfinite(value)));
}

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// Where and why a table stopped ("line 3, which is empty"), and what the designer can do.
struct Stop {
  std::string where;
  std::string fix;
};

Stop StopOf(const TableReading& reading) {
  const std::string line = "line " + std::to_string(reading.stopLine);
  if (reading.stopLine == 1 && reading.stopText.rfind(kByteOrderMark, 0) == 0)
    return {line + ", which begins with a byte-order mark",
            "save the file as plain text (UTF-8 without the mark)"};
  if (reading.stopText.empty())
    return {line + ", which is empty",
            "write one number a line, with no empty line and no line feed after the last"};
  return {line + ", \"" + reading.stopText + "\", which is not a number",
          "write one number a line"};
}

}  // namespace

TableReading ReadTable(const engine::TextAsset& asset) {
  TableReading reading;
  const std::string_view text = asset.text;
  std::size_t start = 0;
  int line = 1;
  while (true) {
    const std::size_t feed = text.find('\n', start);
    const std::string_view piece =
        text.substr(start, feed == std::string_view::npos ? std::string_view::npos : feed - start);
    const std::optional<float> number = ParseTableNumber(piece);
    if (!number) {
      reading.stopLine = line;
      reading.stopText = Trim(piece);
      return reading;
    }
    reading.numbers.push_back(*number);
    if (feed == std::string_view::npos) return reading;
    start = feed + 1;
    ++line;
  }
}

bool LoadTable(const engine::TextAsset& asset, std::vector<float>& list) {
  TableReading reading = ReadTable(asset);
  list = std::move(reading.numbers);
  if (reading.stopLine == 0) return true;
  engine::Log::Write("Balancing table \"" + ResourceName(asset) + "\" stops at " +
                     StopOf(reading).where + "; " + StopOf(reading).fix);
  return false;
}

// These loaders ignore LoadTable's result, so a table that stops early is logged and the others
// are still loaded.
void AI_Data::LoadCookSpeedData() { LoadTable(cookSpeed_Txt, cookSpeedData); }
void AI_Data::LoadWalkingSpeedData() { LoadTable(walkSpeed_Txt, walkSpeedData); }
void AI_Data::LoadChefCostData() { LoadTable(chefCost_Txt, chefCostData); }
void AI_Data::LoadWaiterCostData() { LoadTable(waiterCost_Txt, waiterCostData); }
void AI_Data::LoadFryData() { LoadTable(fry_Txt, fryCostData); }
void AI_Data::LoadBurgerData() { LoadTable(burger_Txt, burgerCostData); }
void AI_Data::LoadPizzaData() { LoadTable(pizza_Txt, pizzaCostData); }
void AI_Data::LoadSushiData() { LoadTable(sushi_Txt, sushiCostData); }
void AI_Data::LoadTableData() { LoadTable(table_Txt, tableCostData); }

void AI_Data::LoadAll() {
  LoadCookSpeedData();
  LoadWalkingSpeedData();
  LoadChefCostData();
  LoadWaiterCostData();
  LoadFryData();
  LoadBurgerData();
  LoadPizzaData();
  LoadSushiData();
  LoadTableData();
}

std::vector<engine::ContentError> AI_Data::TableErrors() const {
  std::vector<engine::ContentError> errors;
  const std::string object = engine::ObjectPath(gameObject());
  // Speeds and cooking times must be above 0 (a zero stalls the staff, a negative one runs time
  // backwards); prices must not be negative.
  enum class Values { kPositive, kNotNegative };
  auto check = [&](const char* field, const engine::TextAsset& asset, std::size_t needed,
                   const char* why, Values values = Values::kNotNegative) {
    const TableReading reading = ReadTable(asset);
    const std::size_t entries = reading.numbers.size();
    engine::ContentLocation where;
    where.file = ResourceName(asset);
    where.object = object;
    where.component = "AI_Data";
    where.field = field;
    for (std::size_t n = 0; n < entries; ++n) {
      const float v = reading.numbers[n];
      const bool bad = values == Values::kPositive ? !(v > 0.0f) : !(v >= 0.0f);
      if (!bad) continue;
      where.line = static_cast<int>(n) + 1;
      char text[32];
      std::snprintf(text, sizeof text, "%g", static_cast<double>(v));
      errors.emplace_back(
          where, std::string("the balancing table's value ") + text + " on line " +
                     std::to_string(n + 1) +
                     (values == Values::kPositive ? " must be above 0" : " must not be negative"));
      return;
    }
    if (reading.stopLine != 0 && NonFiniteNumber(reading.stopText)) {
      where.line = reading.stopLine;
      errors.emplace_back(where, "the balancing table's line " + std::to_string(reading.stopLine) +
                                     " is \"" + reading.stopText + "\", not a finite number");
      return;
    }
    if (entries >= needed) return;
    const std::string count = std::to_string(entries) + " entries";
    const std::string needs = "needs " + std::to_string(needed) + " (" + why + ")";
    if (reading.stopLine == 0) {
      errors.emplace_back(where, "the balancing table has " + count + ", " + needs);
      return;
    }
    where.line = reading.stopLine;
    const Stop stop = StopOf(reading);
    errors.emplace_back(where, "the balancing table stops at " + stop.where + ", with " + count +
                                   "; it " + needs + ": " + stop.fix);
  };
  constexpr std::size_t kLevels = kMaxLevel + 1;
  constexpr std::size_t kCounts = kMaxStaffCount + 1;
  check("cookSpeed_Txt", cookSpeed_Txt, kLevels, "levels 0 to 6", Values::kPositive);
  check("walkSpeed_Txt", walkSpeed_Txt, kLevels, "levels 0 to 6", Values::kPositive);
  check("chefCost_Txt", chefCost_Txt, kCounts, "purchases 0 to 50");
  check("waiterCost_Txt", waiterCost_Txt, kCounts, "purchases 0 to 50");

  const std::array<int, 5> slots = TablePricedSlots(scene());
  const std::array<const char*, 5> fields{"fry_Txt", "burger_Txt", "pizza_Txt", "sushi_Txt",
                                          "table_Txt"};
  const std::array<const engine::TextAsset*, 5> assets{&fry_Txt, &burger_Txt, &pizza_Txt,
                                                       &sushi_Txt, &table_Txt};
  for (std::size_t i = 0; i < fields.size(); ++i)
    check(fields[i], *assets[i], static_cast<std::size_t>(slots[i]),
          "one per purchasable slot of its kind");
  return errors;
}

void AI_Data::Awake() {
  instance = this;
  LoadAll();
}

void CheckBalancingTables(const engine::Scene& scene, const std::string&) {
  for (const auto& object : scene.objects()) {
    if (object->isTemplate()) continue;
    const AI_Data* data = object->GetComponent<AI_Data>();
    if (!data) continue;
    const std::vector<engine::ContentError> errors = data->TableErrors();
    // Logging comes before the throw, which carries just the first error and ends the search at
    // this component.
    for (const engine::ContentError& error : errors) engine::Log::Write(error.what());
    if (!errors.empty()) throw errors.front();
  }
}

// The parsed lists are not listed as fields, since Awake fills them from these resources.
void AI_Data::Visit(engine::FieldVisitor& v) {
  Behaviour::Visit(v);
  v.Field("cookSpeed_Txt", cookSpeed_Txt);
  v.Field("walkSpeed_Txt", walkSpeed_Txt);
  v.Field("chefCost_Txt", chefCost_Txt);
  v.Field("waiterCost_Txt", waiterCost_Txt);
  v.Field("fry_Txt", fry_Txt);
  v.Field("burger_Txt", burger_Txt);
  v.Field("pizza_Txt", pizza_Txt);
  v.Field("sushi_Txt", sushi_Txt);
  v.Field("table_Txt", table_Txt);
}

}  // namespace game
