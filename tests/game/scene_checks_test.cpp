// The game's checks of a loaded scene: the shipped scenes pass them, and each way of getting a
// component's field wrong that would lose staff, stall the restaurant or break its books is
// refused with a content error naming the object, the component and the field, before anything
// of the scene starts.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "core/content/scene_loader.h"
#include "core/save/save_store.h"
#include "core/save/scene_save.h"
#include "core/scene/scene.h"
#include "game_components.h"
#include "support/temp_folder.h"

namespace {

namespace fs = std::filesystem;

const fs::path kContent = CONTENT_DIR;

std::string ReadText(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// text with the first `from` .. the next `to` after it (or `from` alone, with no `to`) replaced.
std::string Changed(std::string text, const std::string& from, const std::string& to,
                    const std::string& replacement) {
  // Only the first match is changed, so from has to be unique or come first in the scene. When it
  // is missing, the text goes back unchanged after the failure is recorded, since ASSERT cannot be
  // used in a function that returns a value.
  const std::size_t start = text.find(from);
  EXPECT_NE(start, std::string::npos) << from;
  if (start == std::string::npos) return text;
  std::size_t end = start + from.size();
  // The closing to is replaced as well, so the replacement has to bring its own, as KitchenSlots
  // does with its ].
  if (!to.empty()) end = text.find(to, end) + to.size();
  return text.replace(start, end - start, replacement);
}

// A kitchen buy button's field list of icons, written as the shipped scene has them.
std::string KitchenSlots(std::vector<std::string> entries) {
  // The chef field is part of the result because buttonSlots, the text it replaces, starts with
  // it. Entries are ready-made JSON, a quoted path or null; no entries give an empty list.
  std::string list = "\"chef\": true, \"slots\": [";
  for (std::size_t i = 0; i < entries.size(); ++i) list += (i ? ", " : "") + entries[i];
  return list + "]";
}

std::string Icon(int cell) {
  return "\"Canvas/Kitchen Panel/Cell " + std::to_string(cell) + "/Icon\"";
}

std::vector<std::string> TwelveIcons() {
  std::vector<std::string> icons;
  // Cells count from 1 and the vector from 0, so element 2 is Cell 3.
  for (int i = 1; i <= 12; ++i) icons.push_back(Icon(i));
  return icons;
}

struct Loaded {
  // The component types are registered and the store attached before a test loads anything,
  // because the scene text refers to components by name.
  Loaded() {
    game::RegisterGameComponents();
    engine::UseSaveStore(scene, store);
  }
  // Declared before the scene, so it is destroyed after it and is still there while the scene is
  // torn down.
  engine::SaveStore store;
  engine::Scene scene{"case", 1};
};

TEST(SceneChecks, EveryShippedSceneLoadsClean) {
  std::vector<fs::path> files;
  for (const fs::path& dir : {kContent / "scenes", kContent.parent_path() / "bench"})
    for (const auto& entry : fs::directory_iterator(dir))
      if (entry.path().extension() == ".json") files.push_back(entry.path());
  // Without a lower bound, folders with no scenes in them would let the loop below pass without
  // checking anything.
  ASSERT_GE(files.size(), 9u);
  for (const fs::path& file : files) {
    SCOPED_TRACE(file.string());
    Loaded l;
    EXPECT_NO_THROW(engine::LoadSceneFile(l.scene, file, kContent));
  }
}

// One edit and the error it has to cause. from, to and replacement go to Changed, where an empty
// to means that only from is replaced. object, component and field must match the error exactly,
// while problem need only be a part of its message.
struct BadCase {
  const char* what;
  std::string from, to, replacement;
  const char* object;
  const char* component;
  const char* field;
  const char* problem;
};

// Each case is the shipped restaurant with one field changed.
TEST(SceneChecks, ARestaurantWithOneFieldWrongIsRefusedByName) {
  // Line break and spaces included, this must match the shipped scene byte for byte; reindenting
  // the scene makes the search fail.
  const std::string buttonSlots = "\"chef\": true,\n          \"slots\": [";
  std::vector<std::string> repeated(12, Icon(1));
  std::vector<std::string> cellNotIcon = TwelveIcons();
  // This names the cell itself instead of the Icon below it. Element 2 is why the error names
  // slots[2].
  cellNotIcon[2] = "\"Canvas/Kitchen Panel/Cell 3\"";
  std::vector<std::string> withNull = TwelveIcons();
  withNull[4] = "null";
  // The edit starts at the burger key because "template": "Chef" alone also occurs in other
  // objects, and Changed would take the first match. The replacement leaves out the whole
  // referanceObje block.
  const std::string burgerRoster =
      "\"myKey\": \"staff.burger\",\n      \"ground\": 12,\n      \"referanceObje\": {\n       "
      "\"template\": \"Chef\"\n      },";
  // With two records on one key, the error is placed at one and quotes the other: Cell 2 is blamed
  // and Cell 1 quoted. The chef and waiter flags are tried with neither set, with both set, and
  // with the one that does not fit the staff the icons make.
  const BadCase cases[] = {
      // Records that would overwrite one another, or that have no key.
      {"two cells on one key", "\"slotKey\": \"board.chef.2\"", "", "\"slotKey\": \"board.chef.1\"",
       "Canvas/Kitchen Panel/Cell 2", "SlotSave", "slotKey", "\"Canvas/Kitchen Panel/Cell 1\""},
      {"a roster with an empty key", "\"myKey\": \"staff.burger\"", "", "\"myKey\": \"\"",
       "Burger Station", "SaveAndLoad", "myKey", "the save key is empty"},
      {"an unlock slot with an empty key", "\"key\": \"slot.burger.slot\"", "", "\"key\": \"\"",
       "Burger Slot", "BuySlot", "key", "the save key is empty"},
      {"a roster on an unlock slot's record", "\"myKey\": \"staff.burger\"", "",
       "\"myKey\": \"slot.fry.slotGameSlot\"", "Fry Slot", "BuySlot", "key", "\"Burger Station\""},
      {"a roster with no staff template", burgerRoster, "",
       "\"myKey\": \"staff.burger\", \"ground\": 12,", "Burger Station", "SaveAndLoad",
       "referanceObje", "no staff template"},
      {"a waiters' roster that makes chefs",
       "\"referanceObje\": {\n       \"template\": \"Waiter\"", "",
       "\"referanceObje\": {\"template\": \"Chef\"", "Waiter Station", "SaveAndLoad",
       "referanceObje", "makes chefs"},
      // Buy buttons and their boards.
      {"a buy button with no cells", buttonSlots, "]", KitchenSlots({}), "Canvas/Kitchen Panel/Buy",
       "RightButton", "slots", "no cells"},
      {"a buy button listing one cell twelve times", buttonSlots, "]", KitchenSlots(repeated),
       "Canvas/Kitchen Panel/Buy", "RightButton", "slots[1]", "listed again"},
      {"a buy button naming a cell for an icon", buttonSlots, "]", KitchenSlots(cellNotIcon),
       "Canvas/Kitchen Panel/Buy", "RightButton", "slots[2]", "is not a board icon"},
      {"a buy button with a null icon", buttonSlots, "]", KitchenSlots(withNull),
       "Canvas/Kitchen Panel/Buy", "RightButton", "slots[4]", "no icon"},
      {"a kitchen buy button for no kind", "\"chef\": true,", "", "\"chef\": false,",
       "Canvas/Kitchen Panel/Buy", "RightButton", "chef", "exactly one"},
      {"a buy button for both kinds", "\"chef\": true,", "", "\"chef\": true, \"waiter\": true,",
       "Canvas/Kitchen Panel/Buy", "RightButton", "chef", "exactly one"},
      {"a kitchen buy button at waiters' prices", "\"chef\": true,", "", "\"waiter\": true,",
       "Canvas/Kitchen Panel/Buy", "RightButton", "waiter", "make chefs"},
      {"a restaurant buy button at chefs' prices", "\"waiter\": true,", "", "\"chef\": true,",
       "Canvas/Restaurant Panel/Buy", "RightButton", "chef", "make waiters"},
      {"an icon with no staff template",
       "\"chefPrefab\": {\n             \"template\": \"Chef\"\n            },", "", "",
       "Canvas/Kitchen Panel/Cell 1/Icon", "SlotManager", "chefPrefab", "no staff template"},
      // Unlock slots.
      {"an unlock slot with nothing to unlock", "\"obje\": \"Fry Station\"", "", "\"obje\": null",
       "Fry Slot", "BuySlot", "obje", "nothing to unlock"},
      {"a station's unlock slot naming a table", "\"obje\": \"Fry Station\"", "",
       "\"obje\": \"Table 5\"", "Fry Slot", "BuySlot", "obje", "not a kitchen station"},
      {"an unlock slot with no purchase panel", "\"buyPanel\": \"Purchase Canvas/Fry Slot Panel\"",
       "", "\"buyPanel\": null", "Fry Slot", "BuySlot", "buyPanel", "no purchase panel"},
      {"an unlock slot whose panel is a table", "\"buyPanel\": \"Purchase Canvas/Fry Slot Panel\"",
       "", "\"buyPanel\": \"Table 5\"", "Fry Slot", "BuySlot", "buyPanel", "not a purchase panel"},
      {"an unlock slot of no kind", "\"fry\": true,", "", "\"fry\": false,", "Fry Slot", "BuySlot",
       "fry", "no kind"},
      // The tutorial, the views and their framing.
      {"a tutorial with no first merge sign", "\"merge1\": \"Canvas/Kitchen Panel/Cell 1/Icon\"",
       "", "\"merge1\": null", "Tutorial", "Tutorial", "merge1", "unset"},
      {"a tutorial with no station", "\"bc\": \"Fry Station\"", "", "\"bc\": null", "Tutorial",
       "Tutorial", "bc", "unset"},
      {"both views on one camera", "\"resCam\": \"Restaurant View\"", "",
       "\"resCam\": \"Kitchen View\"", "Views", "CamController", "resCam", "kitchen view's camera"},
      {"no kitchen camera", "\"kitCam\": \"Kitchen View\"", "", "\"kitCam\": null", "Views",
       "CamController", "kitCam", "no kitchen camera"},
      {"a view's least half height of 1e30", "\"minHalfHeight\": 11.0862", "",
       "\"minHalfHeight\": 1e30", "Kitchen View", "PCam", "minHalfHeight", "must be from 0 to"},
  };
  // Read once; Changed takes its text by value, so each case starts from the shipped scene and
  // edits do not pile up.
  const std::string shipped = ReadText(kContent / "scenes" / "restaurant.json");
  for (const BadCase& c : cases) {
    SCOPED_TRACE(c.what);
    Loaded l;
    const std::string text = Changed(shipped, c.from, c.to, c.replacement);
    try {
      // The changed text comes from memory; the name given with it is the one the error must
      // report. The content folder is still the shipped one, so the edit is the only difference.
      engine::LoadSceneJson(l.scene, text, "scenes/restaurant.json", kContent);
      ADD_FAILURE() << "loaded without an error";
    } catch (const engine::ContentError& e) {
      EXPECT_EQ(e.where().file, "scenes/restaurant.json");
      EXPECT_EQ(e.where().object, c.object) << e.what();
      EXPECT_EQ(e.where().component, c.component) << e.what();
      EXPECT_EQ(e.where().field, c.field) << e.what();
      EXPECT_NE(e.problem().find(c.problem), std::string::npos) << e.what();
    }
    EXPECT_TRUE(l.scene.objects().empty()) << "nothing half-loaded";
  }
}

// A chef template that is an empty object makes nothing a station or a board can use.
TEST(SceneChecks, AnEmptyChefTemplateIsRefused) {
  const test::TempFolder folder;
  const fs::path content = folder / "content";
  // The whole folder is copied so the template can be spoiled without touching the shipped content
  // that other tests load.
  fs::copy(kContent, content, fs::copy_options::recursive);
  // The temporary stream closes at the end of the statement, so the new template is written out
  // before the scene loads.
  std::ofstream(content / "templates" / "Chef.json", std::ios::trunc) << "{}";
  Loaded l;
  try {
    // The copy is passed as the content folder too; with kContent here the intact Chef template
    // would be found and the load would succeed.
    engine::LoadSceneFile(l.scene, content / "scenes" / "restaurant.json", content);
    ADD_FAILURE() << "loaded without an error";
  } catch (const engine::ContentError& e) {
    EXPECT_EQ(e.where().object, "Fry Station") << e.what();
    EXPECT_EQ(e.where().component, "SaveAndLoad") << e.what();
    EXPECT_EQ(e.where().field, "referanceObje") << e.what();
    EXPECT_NE(e.problem().find("the staff template \"Chef\" has no AI"), std::string::npos)
        << e.what();
  }
  EXPECT_TRUE(l.scene.objects().empty()) << "nothing half-loaded";
}

}  // namespace
