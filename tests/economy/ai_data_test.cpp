/*
 * Exercises the text tables that hold prices and speeds, from parsing a single line to checking a
 * whole scene. Most tests fill an AI_Data component with tables that pass, alter one or two of
 * them, and then read back the loaded lists, the errors or the log. Some go through LoadTable or
 * the component's loaders, others through TableErrors and CheckBalancingTables, which are called
 * on scenes that were never started. The log is shared between tests, so those that inspect it
 * clear it first. The last test reads the real table files from the content folder.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "core/scene/log.h"
#include "core/scene/registry.h"
#include "core/scene/scene.h"
#include "economy/ai_data.h"

namespace {

// Builds consecutive numbers with a line break between them but none at the end, because a
// trailing break would count as one more, empty line. Lines(3) gives 1, 2 and 3 in
// std::to_string's six-decimal form, so with the default start the entry at index i is i + 1.
std::string Lines(int count, float first = 1.0f) {
  std::string text;
  for (int i = 0; i < count; ++i)
    text += (i ? "\n" : "") + std::to_string(first + static_cast<float>(i));
  return text;
}

// Tables of exactly the sizes the readers need.
void FillTables(game::AI_Data& d) {
  // The lengths 7 and 51 are the exact minimums that the error texts below quote, so dropping one
  // entry makes a table too short. The values start at 1, which also keeps them clear of the
  // checks on zero and negative numbers.
  d.cookSpeed_Txt = {"tables/cook.txt", Lines(7)};
  d.walkSpeed_Txt = {"tables/walk.txt", Lines(7)};
  d.chefCost_Txt = {"tables/chef.txt", Lines(51)};
  d.waiterCost_Txt = {"tables/waiter.txt", Lines(51)};
  d.fry_Txt = {"tables/fry.txt", "5"};
  d.burger_Txt = {"tables/burger.txt", "5"};
  d.pizza_Txt = {"tables/pizza.txt", "5"};
  d.sushi_Txt = {"tables/sushi.txt", "5"};
  d.table_Txt = {"tables/table.txt", "5"};
}

TEST(BalancingTable, LoadsOneNumberPerLine) {
  struct Case {
    const char* text;
    std::vector<float> list;
    bool complete;
    const char* logged;  // part of the log line when the table stops early
  };
  const Case cases[] = {
      {"3\n4.5\n6", {3.0f, 4.5f, 6.0f}, true, nullptr},
      {"3\r\n4.5\r\n", {3.0f, 4.5f}, false, "line 3"},
      {"  7 \n\t-2.25\n1e3", {7.0f, -2.25f, 1000.0f}, true, nullptr},
      {"1,250.5\n12,000", {1250.5f, 12000.0f}, true, nullptr},
      {"1\n\n3", {1.0f}, false, "line 2"},
      {"1\nfour\n3", {1.0f}, false, "\"four\""},
      {"2.5x", {}, false, "line 1"},
      {"", {}, false, "line 1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "text \"" << c.text << "\"");
    engine::Log::Clear();
    // The leftover 99 shows that loading replaces the list, even when the text is empty and
    // nothing is read.
    std::vector<float> list{99.0f};
    EXPECT_EQ(game::LoadTable({"tables/case.txt", c.text}, list), c.complete);
    EXPECT_EQ(list, c.list);
    if (c.logged) {
      // Stops the test here if nothing was logged, since the next checks index the first line.
      ASSERT_EQ(engine::Log::Lines().size(), 1u);
      EXPECT_NE(engine::Log::Lines()[0].find("tables/case.txt"), std::string::npos)
          << engine::Log::Lines()[0];
      EXPECT_NE(engine::Log::Lines()[0].find(c.logged), std::string::npos)
          << engine::Log::Lines()[0];
    } else {
      EXPECT_TRUE(engine::Log::Lines().empty());
    }
  }
}

TEST(BalancingTable, ALoaderRunTwiceGivesTheSameList) {
  engine::Scene scene;
  auto& data = scene.CreateObject("Data").AddComponent<game::AI_Data>();
  FillTables(data);
  data.cookSpeed_Txt.text = "3\n2\n1\n1\n1\n1\n1";
  // The loader is called directly, without starting the scene. If it appended, the second call
  // would leave 14 entries instead of 7.
  data.LoadCookSpeedData();
  data.LoadCookSpeedData();
  EXPECT_EQ(data.cookSpeedData, (std::vector<float>{3, 2, 1, 1, 1, 1, 1}));
}

TEST(BalancingTable, AllNineAreReadWhenTheComponentIsCreated) {
  engine::Scene scene;
  auto& data = scene.CreateObject("Data").AddComponent<game::AI_Data>();
  FillTables(data);
  // Set before Start, which is when the component reads its texts. Two entries tell this list
  // apart from the other one-line tables.
  data.sushi_Txt.text = "7\n8";
  scene.Start();
  EXPECT_EQ(game::AI_Data::instance.Get(), &data);
  EXPECT_EQ(data.cookSpeedData.size(), 7u);
  EXPECT_EQ(data.walkSpeedData.size(), 7u);
  EXPECT_EQ(data.chefCostData.size(), 51u);
  EXPECT_EQ(data.waiterCostData.size(), 51u);
  // The last of 51 entries: Lines counts from 1, so index 50 holds 51.
  EXPECT_EQ(data.chefCostData[50], 51.0f);
  EXPECT_EQ(data.sushiCostData, (std::vector<float>{7, 8}));
  EXPECT_EQ(data.tableCostData, std::vector<float>{5});
  EXPECT_TRUE(data.TableErrors().empty());
}

TEST(BalancingTable, ATableTooShortForItsReadersIsAContentErrorNamingTheFile) {
  struct Case {
    const char* field;
    // A plain function pointer is enough because the lambdas in the cases capture nothing.
    void (*shorten)(game::AI_Data&);
    const char* needs;
  };
  // The cases cover one entry too few (6 of 7, 50 of 51), a table that stops at the empty line
  // after its second number, and one with no number at all.
  const Case cases[] = {
      {"cookSpeed_Txt", [](game::AI_Data& d) { d.cookSpeed_Txt.text = Lines(6); }, "needs 7"},
      {"walkSpeed_Txt", [](game::AI_Data& d) { d.walkSpeed_Txt.text = "1\n2\n"; }, "needs 7"},
      {"chefCost_Txt", [](game::AI_Data& d) { d.chefCost_Txt.text = Lines(50); }, "needs 51"},
      {"waiterCost_Txt", [](game::AI_Data& d) { d.waiterCost_Txt.text = "x"; }, "needs 51"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.field);
    engine::Scene scene;
    auto& data = scene.CreateObject("Data").AddComponent<game::AI_Data>();
    FillTables(data);
    // Runs after FillTables, so just one table is short and the error caught must be about that
    // one.
    c.shorten(data);
    engine::Log::Clear();
    try {
      game::CheckBalancingTables(scene, "scenes/test.json");
      ADD_FAILURE() << "no content error";
    } catch (const engine::ContentError& e) {
      const std::string what = e.what();
      EXPECT_EQ(e.where().object, "Data");
      EXPECT_EQ(e.where().component, "AI_Data");
      EXPECT_EQ(e.where().field, c.field);
      EXPECT_FALSE(e.where().file.empty());
      // The test does not fix which file the error names, only that there is one and that the
      // message shows it.
      EXPECT_NE(what.find(e.where().file), std::string::npos) << what;
      EXPECT_NE(what.find(c.needs), std::string::npos) << what;
      EXPECT_TRUE(engine::Log::Contains(what)) << "every error is logged";
    }
  }
}

// A table cut short by a line that is not a number names that line, what is wrong with it and
// what to do, not only the count of entries before it.
TEST(BalancingTable, ATableThatStopsEarlyNamesTheLineWhereItStopped) {
  struct Case {
    std::string text;
    int line;
    const char* problem;
  };
  const Case cases[] = {
      {"\xEF\xBB\xBF" + Lines(7), 1, "line 1, which begins with a byte-order mark"},
      {"1\n2\n", 3, "line 3, which is empty"},
      {"1\nfour\n3", 2, "line 2, \"four\", which is not a number"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.problem);
    engine::Scene scene;
    auto& data = scene.CreateObject("Data").AddComponent<game::AI_Data>();
    FillTables(data);
    data.cookSpeed_Txt.text = c.text;
    const auto errors = data.TableErrors();
    // The stop and the shortage are reported as one error, whose text has to carry both the line
    // and the needed count.
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].where().line, c.line) << errors[0].what();
    EXPECT_NE(errors[0].problem().find(c.problem), std::string::npos) << errors[0].what();
    EXPECT_NE(errors[0].problem().find("needs 7"), std::string::npos) << errors[0].what();
  }
}

// Values no reader can use: non-finite anywhere, zero or negative speeds and cooking times,
// negative prices. Each is a content error naming the table and its line.
TEST(BalancingTable, ValuesNoReaderCanUseAreAContentErrorNamingTheTableAndLine) {
  struct Case {
    const char* field;
    void (*spoil)(game::AI_Data&);
    int line;
    const char* problem;
  };
  const Case cases[] = {
      {"cookSpeed_Txt", [](game::AI_Data& d) { d.cookSpeed_Txt.text = "4\n0\n3\n3\n3\n3\n3"; }, 2,
       "must be above 0"},
      {"walkSpeed_Txt", [](game::AI_Data& d) { d.walkSpeed_Txt.text = "1\n2\n3\n-1\n5\n6\n7"; }, 4,
       "must be above 0"},
      {"walkSpeed_Txt", [](game::AI_Data& d) { d.walkSpeed_Txt.text = "nan\n2\n3\n4\n5\n6\n7"; }, 1,
       "not a finite number"},
      {"cookSpeed_Txt", [](game::AI_Data& d) { d.cookSpeed_Txt.text = Lines(7) + "\ninf"; }, 8,
       "not a finite number"},
      {"chefCost_Txt", [](game::AI_Data& d) { d.chefCost_Txt.text = "-20\n" + Lines(50); }, 1,
       "must not be negative"},
      {"waiterCost_Txt",
       [](game::AI_Data& d) { d.waiterCost_Txt.text = Lines(10) + "\n1e99\n" + Lines(40); }, 11,
       "not a finite number"},
      {"fry_Txt", [](game::AI_Data& d) { d.fry_Txt.text = "-5"; }, 1, "must not be negative"},
      {"table_Txt", [](game::AI_Data& d) { d.table_Txt.text = "5\n-inf"; }, 2,
       "not a finite number"},
  };
  for (const Case& c : cases) {
    // Some fields appear in more than one case, so the trace adds the line number to tell them
    // apart.
    SCOPED_TRACE(c.field + std::string(" line ") + std::to_string(c.line));
    engine::Scene scene;
    auto& data = scene.CreateObject("Data").AddComponent<game::AI_Data>();
    FillTables(data);
    c.spoil(data);
    const auto errors = data.TableErrors();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].where().field, c.field);
    EXPECT_EQ(errors[0].where().line, c.line) << errors[0].what();
    EXPECT_NE(errors[0].problem().find(c.problem), std::string::npos) << errors[0].what();
    EXPECT_FALSE(errors[0].where().file.empty());
  }
  // Standard number parsers such as strtof accept these spellings, so ParseTableNumber has to turn
  // them down explicitly.
  EXPECT_FALSE(game::ParseTableNumber("nan").has_value());
  EXPECT_FALSE(game::ParseTableNumber("inf").has_value());
}

TEST(BalancingTable, TheCheckPassesTablesLongEnoughAndNamesEveryShortOne) {
  engine::Scene scene;
  auto& data = scene.CreateObject("Data").AddComponent<game::AI_Data>();
  FillTables(data);
  EXPECT_NO_THROW(game::CheckBalancingTables(scene, "scenes/test.json"));
  data.cookSpeed_Txt.text = "1";
  data.waiterCost_Txt.text = "1";
  const auto errors = data.TableErrors();
  // Errors are collected rather than ending at the first, and the cooking table comes before the
  // waiter table.
  ASSERT_EQ(errors.size(), 2u);
  EXPECT_EQ(errors[0].where().field, "cookSpeed_Txt");
  EXPECT_EQ(errors[1].where().field, "waiterCost_Txt");
}

// A stand-in purchasable slot with the fields the table check reads.
class TestSlot : public engine::Behaviour {
 public:
  float cost = 0.0f;
  bool fry = false;
  bool burger = false;
  bool table = false;
  void Visit(engine::FieldVisitor& v) override {
    Behaviour::Visit(v);
    v.Field("cost", cost);
    v.Field("fry", fry);
    v.Field("burger", burger);
    v.Field("table", table);
  }
};

TEST(BalancingTable, StationPricesNeedOneEntryPerSlotThatTakesItsPriceFromTheTable) {
  // TablePricedSlots is given a component name instead of a type, so the class is registered under
  // that same string.
  engine::ComponentRegistry::Get().Register<TestSlot>("TestSlot");
  engine::Scene scene;
  auto slot = [&scene](bool fry, bool burger, bool table, float cost) {
    auto& s = scene.CreateObject("Slot").AddComponent<TestSlot>();
    s.fry = fry;
    s.burger = burger;
    s.table = table;
    s.cost = cost;
  };
  slot(true, false, false, 0.0f);
  slot(true, true, false, 0.0f);    // the first kind set decides: a fry slot
  slot(false, true, false, 25.0f);  // a fixed price needs no table entry
  slot(false, false, true, 0.0f);
  slot(false, false, false, 0.0f);  // no kind
  const auto counts = game::TablePricedSlots(scene, "TestSlot");
  // The first count is for fry slots and the last for tables. Both slots with the fry flag and no
  // cost count as fry, giving 2; the burger slot costs 25 and is left out; the table slot gives 1;
  // the slot without a kind adds nothing.
  EXPECT_EQ(counts, (std::array<int, 5>{2, 0, 0, 0, 1}));
}

TEST(BalancingTable, TheShippedTablesParseCleanlyAndAreLongEnough) {
  namespace fs = std::filesystem;
  const fs::path tables = fs::path(CONTENT_DIR) / "tables";
  auto read = [&tables](const char* name) {
    // Binary mode hands the parser the bytes as stored, so carriage returns are not translated
    // away on Windows before it sees them.
    std::ifstream in(tables / name, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return engine::TextAsset{std::string("tables/") + name, text.str()};
  };
  struct Table {
    const char* file;
    std::size_t atLeast;
  };
  engine::Log::Clear();
  for (const Table t :
       {Table{"cook_speed.txt", 7}, Table{"walk_speed.txt", 7}, Table{"chef_cost.txt", 51},
        Table{"waiter_cost.txt", 51}, Table{"fry_cost.txt", 1}, Table{"burger_cost.txt", 1},
        Table{"pizza_cost.txt", 1}, Table{"sushi_cost.txt", 1}, Table{"table_cost.txt", 1}}) {
    SCOPED_TRACE(t.file);
    std::vector<float> list;
    // True only if the file was read to its end, so a shipped table must not finish with a line
    // break.
    EXPECT_TRUE(game::LoadTable(read(t.file), list));
    EXPECT_GE(list.size(), t.atLeast);
  }
  // The message after << is evaluated only when the check fails, so front() is not called on an
  // empty log.
  EXPECT_TRUE(engine::Log::Lines().empty()) << engine::Log::Lines().front();
}

}  // namespace
