/*
 * Loads scenes from fixture files, inline JSON and temporary folders, then checks either the
 * objects that come out or the error that stops the load. The components defined here name their
 * fields in Visit, those names are the keys used in the JSON, and RegisterTestComponents has to
 * run before a load so that their type names are known. Bad content must end in a ContentError
 * that tells where the fault is, and leave no object in the scene. The scene list belongs to the
 * process-wide SceneManager, so the tests that set one reset it at the end.
 */
#include "core/content/scene_loader.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "core/core_components.h"
#include "core/scene/physics.h"
#include "core/scene/registry.h"
#include "core/scene/scene.h"
#include "core/scene/scene_manager.h"
#include "core/ui/ui.h"
#include "support/temp_folder.h"

using engine::ContentError;
using engine::GameObject;
using engine::Ref;
using engine::Scene;
using engine::Transform;

namespace {

namespace fs = std::filesystem;

// Mostly a target for references: self, peer and other let a test see whether a reference points
// inside the object's own tree or out of it, and whether it was moved when the tree was copied.
class LoaderMarker : public engine::Behaviour {
 public:
  std::string note;
  Ref<GameObject> self;
  Ref<LoaderMarker> peer;
  Ref<GameObject> other;
  // The base class comes first so that its fields are visited as well. The strings are the keys of
  // the "fields" part in the JSON; changing one here breaks the content that uses it.
  void Visit(engine::FieldVisitor& v) override {
    Behaviour::Visit(v);
    v.Field("note", note);
    v.Field("self", self);
    v.Field("peer", peer);
    v.Field("other", other);
  }
};

// A record that is not a component: it has no base class, and its Visit is found by its shape
// alone. It is used by itself and as the element of a list, so errors inside it get paths such as
// shelves[1].slotz.
struct Shelf {
  std::string label;
  int slots = 0;
  Ref<GameObject> anchor;
  std::vector<float> weights;
  void Visit(engine::FieldVisitor& v) {
    v.Field("label", label);
    v.Field("slots", slots);
    v.Field("anchor", anchor);
    v.Field("weights", weights);
  }
};

// A component with a field of every kind that scene files can set.
class LoaderProbe : public engine::Behaviour {
 public:
  enum class Mood { Calm, Busy, Closed };
  bool flag = false;
  int count = 0;
  float speed = 0.0f;
  std::string title = "untitled";
  glm::vec2 size2{0.0f};
  glm::vec3 spot{0.0f};
  glm::vec4 tint{0.0f};
  Mood mood = Mood::Calm;
  engine::TextAsset table;
  Shelf shelf;
  // Four entries where the file gives three, so a loader that wrote over the front of the list
  // would leave 3, 1, 2, 9 and be caught.
  std::vector<int> numbers{9, 9, 9, 9};
  std::vector<Shelf> shelves;
  std::vector<Ref<Transform>> points;
  Ref<GameObject> target;
  Ref<LoaderMarker> marker;
  Ref<LoaderMarker> firstMarker;
  Ref<GameObject> chef;
  Ref<LoaderMarker> chefMarker;
  Ref<GameObject> cleared;
  std::vector<engine::ButtonAction> events;
  int untouched = 42;  // not in the file: keeps its default
  // This counter and the next are left out of Visit: they record what the engine did and are no
  // part of the content.
  int rings = 0;
  int awakes = 0;

  // Registered as an action under the name "Ring", so a button in a scene file can call it with no
  // code that connects the two.
  void Ring() { ++rings; }
  void Visit(engine::FieldVisitor& v) override {
    Behaviour::Visit(v);
    v.Field("flag", flag);
    v.Field("count", count);
    v.Field("speed", speed);
    v.Field("title", title);
    v.Field("size2", size2);
    v.Field("spot", spot);
    v.Field("tint", tint);
    // The names go with the enumerators by position, so this list must keep the order of Mood:
    // Calm, Busy, Closed. They are also the choices that the error for an unknown name prints.
    v.EnumField("mood", mood, {"Calm", "Busy", "Closed"});
    v.Field("table", table);
    v.Field("shelf", shelf);
    v.Field("numbers", numbers);
    v.Field("shelves", shelves);
    v.Field("points", points);
    v.Field("target", target);
    v.Field("marker", marker);
    v.Field("firstMarker", firstMarker);
    v.Field("chef", chef);
    v.Field("chefMarker", chefMarker);
    v.Field("cleared", cleared);
    v.Field("events", events);
    // Visited although the file does not set it: a field that the loader knows but finds no value
    // for must keep its default.
    v.Field("untouched", untouched);
  }

 protected:
  // Counts its calls, so a test can tell loading (none) from starting the scene (one).
  void Awake() override { ++awakes; }
};

// Each test that loads content calls this first, so that it works when run alone. In a full run
// the same names are registered again and again in the one registry, which has to accept that.
void RegisterTestComponents() {
  engine::RegisterCoreComponents();
  auto& r = engine::ComponentRegistry::Get();
  r.Register<LoaderMarker>("LoaderMarker");
  r.Register<LoaderProbe>("LoaderProbe");
  // Actions belong to a component type: the loader looks up the name among those of the target's
  // type, and so refuses "Dance" on a Button.
  r.Action<LoaderProbe>("Ring", &LoaderProbe::Ring);
}

// This folder's fixtures: a small content folder of its own.
const fs::path kFixtures = FIXTURE_DIR;

// The child must exist: a missing one is reported by name, but the result is a reference and is
// taken either way.
GameObject& Child(const GameObject& parent, std::string_view name) {
  Transform* t = parent.transform().Find(name);
  EXPECT_NE(t, nullptr) << name;
  return t->gameObject();
}

GameObject* Root(const Scene& scene, std::string_view name) {
  // Templates sit in the same list as the scene's own objects, so they are skipped, and so are
  // children, which may share a root's name. Without a match the result is null.
  for (const auto& o : scene.objects())
    if (!o->isTemplate() && !o->transform().parent() && o->name() == name) return o.get();
  return nullptr;
}

// Goes on after the first match on purpose: a second template of the same name means that it was
// loaded again, and the check in the loop reports it. Child objects inside templates do not count.
GameObject* OnlyTemplate(const Scene& scene, std::string_view name) {
  GameObject* found = nullptr;
  for (const auto& o : scene.objects()) {
    if (!o->isTemplate() || o->name() != name || o->transform().parent()) continue;
    EXPECT_EQ(found, nullptr) << "template " << name << " was loaded twice";
    found = o.get();
  }
  return found;
}

// One large fixture, checked field by field: first the objects and their transforms, then each
// kind of field, then references and templates, and at the end what Start and a click do.
TEST(SceneFile, LoadsEveryKindOfFieldAndReference) {
  RegisterTestComponents();
  Scene scene("Full");
  // The content folder is found from the path of the scene file, here two levels up. Paths in the
  // scene such as texts/table.txt are relative to that folder and not to the scene file.
  EXPECT_EQ(engine::FindContentDir(kFixtures / "scenes/full.json"), kFixtures);
  engine::LoadSceneFile(scene, kFixtures / "scenes/full.json");

  GameObject* kitchenRoot = Root(scene, "Kitchen");
  GameObject* hallRoot = Root(scene, "Hall");
  ASSERT_TRUE(kitchenRoot && hallRoot);
  GameObject& kitchen = *kitchenRoot;
  GameObject& hall = *hallRoot;
  EXPECT_EQ(kitchen.tag(), "Station");
  EXPECT_EQ(kitchen.layer(), 3);
  EXPECT_EQ(kitchen.transform().localPosition(), glm::vec3(1, 2, 3));
  // Compared with a tolerance, unlike the position and scale: an angle that goes through a
  // rotation and back may not return as exactly 90.
  EXPECT_NEAR(kitchen.transform().localEulerAngles().y, 90.0f, 1e-3f);
  EXPECT_EQ(kitchen.transform().localScale(), glm::vec3(2));
  GameObject& bench1 = Child(kitchen, "Bench 1");
  GameObject& bench2 = Child(kitchen, "Bench 2");
  EXPECT_FALSE(bench2.activeSelf());
  EXPECT_EQ(kitchen.transform().childCount(), 4) << "unreferenced siblings may share a name";

  auto* box = kitchen.GetComponent<engine::BoxCollider>();
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(box->size, glm::vec3(2, 1, 1));
  EXPECT_TRUE(box->isTrigger);

  auto* p = kitchen.GetComponent<LoaderProbe>();
  ASSERT_NE(p, nullptr);
  EXPECT_TRUE(p->flag);
  EXPECT_EQ(p->count, -7);
  // Exact equality is fine for this and the other floats here, since 2.5, 0.25, 0.5 and 0.75 have
  // exact binary values.
  EXPECT_EQ(p->speed, 2.5f);
  EXPECT_EQ(p->title, "Fry station");
  EXPECT_EQ(p->size2, glm::vec2(1, 2));
  EXPECT_EQ(p->spot, glm::vec3(4, 5, 6));
  EXPECT_EQ(p->tint, glm::vec4(0.25f, 0.5f, 0.75f, 1.0f));
  EXPECT_EQ(p->mood, LoaderProbe::Mood::Busy);
  EXPECT_EQ(p->table.path, "texts/table.txt");
  // The asset keeps both the path from the file and the text itself, read during the load, line
  // ends included.
  EXPECT_EQ(p->table.text, "1.5\n2\n");
  EXPECT_EQ(p->shelf.label, "top");
  EXPECT_EQ(p->shelf.slots, 4);
  EXPECT_EQ(p->shelf.anchor.Get(), &bench2) << "a reference inside a record, to an inactive object";
  EXPECT_EQ(p->shelf.weights, (std::vector<float>{0.5f, 1.5f}));
  EXPECT_EQ(p->numbers, (std::vector<int>{3, 1, 2})) << "a list is replaced, not merged";
  ASSERT_EQ(p->shelves.size(), 2u);
  EXPECT_EQ(p->shelves[0].label, "a");
  EXPECT_EQ(p->shelves[1].anchor.Get(), &hall);
  ASSERT_EQ(p->points.size(), 2u);
  EXPECT_EQ(p->points[0].Get(), &bench1.transform());
  EXPECT_EQ(p->points[1].Get(), &Child(hall, "Door").transform());
  EXPECT_EQ(p->target.Get(), &hall);
  // The reference is to a component, so the loader has to find the object first and then the
  // component of that type on it.
  EXPECT_EQ(p->marker.Get(), bench1.GetComponent<LoaderMarker>());
  EXPECT_EQ(p->firstMarker.Get(), bench2.GetComponent<LoaderMarker>());
  EXPECT_EQ(bench1.GetComponent<LoaderMarker>()->peer.Get(), bench2.GetComponent<LoaderMarker>())
      << "a reference to an object that comes later in the file";
  EXPECT_FALSE(p->cleared);
  EXPECT_EQ(p->untouched, 42);

  // Templates are found among the scene's objects but only as templates. The references from the
  // probe must reach this very object and its component, not a copy made for each reference.
  GameObject* chef = OnlyTemplate(scene, "Chef");
  ASSERT_NE(chef, nullptr);
  EXPECT_EQ(p->chef.Get(), chef);
  EXPECT_EQ(p->chefMarker.Get(), chef->GetComponent<LoaderMarker>());
  EXPECT_EQ(chef->tag(), "Staff");
  GameObject* gem = OnlyTemplate(scene, "Gem");
  ASSERT_NE(gem, nullptr) << "templates that templates name are loaded too";
  // Chef and Gem name each other. The loader has to know a template before it follows that
  // template's own references; otherwise this circle would load them again without end.
  EXPECT_EQ(gem->GetComponent<LoaderMarker>()->other.Get(), chef) << "each template loads once";

  EXPECT_EQ(p->awakes, 0) << "loading runs no life-cycle step";
  // Components are complete by now, with all references set, so Awake may use them. Start has to
  // run before the click below is tried.
  scene.Start();
  EXPECT_EQ(p->awakes, 1);
  ASSERT_EQ(p->events.size(), 1u);
  EXPECT_EQ(p->events[0].target.Get(), p);
  EXPECT_EQ(p->events[0].action, "Ring");
  // The button is on Hall and the counter on Kitchen: the click has to go through the target and
  // the action name that the file gave.
  hall.GetComponent<engine::Button>()->Click();
  EXPECT_EQ(p->rings, 1) << "the button's action, named in the file, runs";
}

TEST(SceneFile, TemplateCopyRepointsItsInternalReferences) {
  RegisterTestComponents();
  Scene scene;
  GameObject& chef = engine::LoadTemplate(scene, "Chef", kFixtures);
  // Compares addresses: the second call has to return the template already in the scene and not an
  // equal one.
  EXPECT_EQ(&engine::LoadTemplate(scene, "Chef", kFixtures), &chef) << "loaded once per scene";
  GameObject* gem = OnlyTemplate(scene, "Gem");
  ASSERT_NE(gem, nullptr);
  scene.Start();

  // glm's quaternion takes w first, so (1, 0, 0, 0) is no rotation, and the copy is only moved.
  GameObject& copy = scene.Instantiate(chef, glm::vec3(5, 0, 0), glm::quat(1, 0, 0, 0));
  EXPECT_EQ(copy.name(), "Chef(Clone)");
  GameObject& hand = Child(copy, "Hand");
  auto* root = copy.GetComponent<LoaderMarker>();
  auto* handMarker = hand.GetComponent<LoaderMarker>();
  ASSERT_TRUE(root && handMarker);
  EXPECT_EQ(root->note, "chef");
  // The template's self pointed to the template. In the copy it must point to the copy, or a
  // script on one chef would act on the template that all copies are made from.
  EXPECT_EQ(root->self.Get(), &copy);
  EXPECT_EQ(root->peer.Get(), handMarker);
  EXPECT_EQ(handMarker->self.Get(), &hand);
  EXPECT_EQ(handMarker->peer.Get(), root);
  EXPECT_EQ(root->other.Get(), gem) << "a reference out of the tree keeps its target";
  // The copy's root is at (5, 0, 0) and Hand is one unit above it, so a child keeps its place
  // relative to the root and follows the copy.
  EXPECT_EQ(hand.transform().position(), glm::vec3(5, 1, 0));
  // The template itself is untouched.
  EXPECT_EQ(chef.GetComponent<LoaderMarker>()->self.Get(), &chef);
}

struct BadCase {
  const char* what;
  const char* text;
  // Counted from 1 within the JSON text, not within the source file. The line breaks in the raw
  // strings below are therefore part of each case, and rewrapping a string changes its expected
  // number.
  int line;
  const char* object;
  const char* component;
  const char* field;
  // Only a part of the message, searched for as text, so the wording around it may change without
  // breaking the case.
  const char* problem;
};

// Each class of bad content: the message names the file, the line, the object path, the
// component and the field, and nothing of the file stays in the scene.
TEST(SceneFile, BadContentStopsTheLoadWithOneClearMessage) {
  RegisterTestComponents();
  const BadCase cases[] = {
      {"unknown component type", R"({"objects": [
          {"name": "A", "components": [
            {"type": "Nope"}]}]})",
       3, "A", "", "", "unknown component type \"Nope\""},
      {"unknown field", R"({"objects": [
          {"name": "A", "children": [
            {"name": "B", "components": [{"type": "LoaderMarker", "fields": {
              "note": "x",
              "nope": 1}}]}]}]})",
       5, "A/B", "LoaderMarker", "nope", "unknown field \"nope\""},
      {"unknown field in a record in a list", R"({"objects": [{"name": "A", "components": [
          {"type": "LoaderProbe", "fields": {"shelves": [{}, {"label": "b",
             "slotz": 2}]}}]}]})",
       3, "A", "LoaderProbe", "shelves[1].slotz", "unknown field \"slotz\""},
      {"wrong type", R"({"objects": [{"name": "A", "components": [
          {"type": "LoaderProbe", "fields": {"count": "three"}}]}]})",
       2, "A", "LoaderProbe", "count", "expected an integer, found a string"},
      {"wrong vector size", R"({"objects": [{"name": "A", "components": [
          {"type": "LoaderProbe", "fields": {"spot": [1, 2]}}]}]})",
       2, "A", "LoaderProbe", "spot", "expected a list of 3 numbers"},
      {"unknown enum name", R"({"objects": [{"name": "A", "components": [
          {"type": "LoaderProbe", "fields": {"mood": "Sleepy"}}]}]})",
       2, "A", "LoaderProbe", "mood", "unknown value \"Sleepy\" (one of: Calm, Busy, Closed)"},
      {"missing text file", R"({"objects": [{"name": "A", "components": [
          {"type": "LoaderProbe", "fields": {"table": "texts/none.txt"}}]}]})",
       2, "A", "LoaderProbe", "table", "cannot read the text file"},
      {"reference to nothing", R"({"objects": [{"name": "Kitchen", "components": [
          {"type": "LoaderProbe", "fields": {"points": [
            "Kitchen",
            "Kitchen/Bench 9"]}}]}]})",
       4, "Kitchen", "LoaderProbe", "points[1]",
       "no object at path \"Kitchen/Bench 9\" (\"Kitchen\" has no child named \"Bench 9\")"},
      {"object without the component", R"({"objects": [{"name": "A", "components": [
          {"type": "LoaderProbe", "fields": {"marker": "A"}}]}]})",
       2, "A", "LoaderProbe", "marker", "\"A\" has no LoaderMarker component"},
      {"named component of the wrong type", R"({"objects": [{"name": "A", "components": [
          {"type": "LoaderProbe", "fields": {"marker": {"object": "A", "component": "LoaderProbe"}}}]}]})",
       2, "A", "LoaderProbe", "marker", "a LoaderProbe does not fit a reference to LoaderMarker"},
      {"missing template", R"({"objects": [{"name": "A", "components": [
          {"type": "LoaderProbe", "fields": {"chef": {"template": "Nobody"}}}]}]})",
       2, "A", "LoaderProbe", "chef", "missing template \"Nobody\""},
      {"duplicate name on a path", R"({"objects": [
          {"name": "A", "components": [{"type": "LoaderProbe", "fields": {"target": "B/Seat"}}]},
          {"name": "B", "children": [{"name": "Seat"}, {"name": "Seat"}]}]})",
       2, "A", "LoaderProbe", "target",
       "the path \"B/Seat\" is ambiguous: 2 objects named \"Seat\" under \"B\""},
      {"unknown action", R"({"objects": [{"name": "A", "components": [
          {"type": "Button", "fields": {"onClick": [
            {"target": {"object": "A", "component": "Button"},
             "action": "Dance"}]}}]}]})",
       4, "A", "Button", "onClick[0].action",
       "unknown action \"Dance\" of Button (its actions: Click)"},
      {"path for a target that takes any component", R"({"objects": [{"name": "A", "components": [
          {"type": "Button", "fields": {"onClick": [{"target": "A", "action": "Click"}]}}]}]})",
       2, "A", "Button", "onClick[0].target", "name the component"},
      {"unknown key of an object", R"({"objects": [{"name": "A",
          "postion": [0, 0, 0]}]})",
       2, "A", "", "", "unknown key \"postion\""},
      {"syntax error", R"({"objects": [{"name": "A",
          "tag": "x" "layer": 1}]})",
       2, "", "", "", "invalid JSON"},
      {"duplicate key", R"({"objects": [{"name": "A",
          "name": "B"}]})",
       2, "", "", "", "the key \"name\" appears twice"},
      {"absolute text file path", R"({"objects": [{"name": "A", "components": [
          {"type": "LoaderProbe", "fields": {"table": "/etc/passwd"}}]}]})",
       2, "A", "LoaderProbe", "table", "is not a path inside the content folder"},
      {"text file path out of the content folder", R"({"objects": [{"name": "A", "components": [
          {"type": "LoaderProbe", "fields": {"table": "texts/../../fixtures/texts/table.txt"}}]}]})",
       2, "A", "LoaderProbe", "table", "is not a path inside the content folder"},
      {"nesting too deep",
       R"({"objects": [{"name": "A", "components": [{"type": "LoaderProbe", "fields":
          {"events": [[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]}}]}]})",
       2, "", "", "", "nested deeper than 64 levels"},
  };
  // Each case gets a new scene, so the check for an empty scene at the end sees only what this
  // load left behind.
  for (const BadCase& c : cases) {
    SCOPED_TRACE(c.what);
    Scene scene;
    try {
      engine::LoadSceneJson(scene, c.text, "case.json", kFixtures);
      // Reached only when the load returns. Without it, content that is wrongly accepted would
      // pass, since the checks stand in the catch block.
      ADD_FAILURE() << "loaded without an error";
    } catch (const ContentError& e) {
      const std::string message = e.what();
      EXPECT_EQ(e.where().file, "case.json");
      EXPECT_EQ(e.where().line, c.line) << message;
      EXPECT_EQ(e.where().object, c.object);
      EXPECT_EQ(e.where().component, c.component);
      EXPECT_EQ(e.where().field, c.field);
      EXPECT_NE(e.problem().find(c.problem), std::string::npos) << message;
      // rfind with position 0 can match only at the start, so this asks that the message begins
      // with, say, "case.json:3:", the form that editors and terminals can jump to.
      EXPECT_EQ(message.rfind("case.json:" + std::to_string(c.line) + ":", 0), 0u) << message;
      for (const char* part : {c.object, c.component, c.field, c.problem})
        EXPECT_NE(message.find(part), std::string::npos) << part << " in " << message;
    }
    // Holds for errors found late as well, such as a reference to nothing, where the objects were
    // already read when the fault came up: the loader has to take them out again.
    EXPECT_TRUE(scene.objects().empty()) << "nothing half-loaded";
  }
}

// Content that would crash, hang or exhaust the loader or the navigation build: refused with a
// content error that names the object (or the file), before the scene starts.
TEST(SceneFile, HostileContentIsRefusedWithAContentError) {
  RegisterTestComponents();
  // Builds a scene with a single floor. The first argument is a whole key with its value, set in
  // after the name, and the second is the collider's size, so each case changes one thing in
  // content that is otherwise fine.
  auto floor = [](const std::string& transform, const std::string& collider = "[10, 0.2, 10]") {
    return R"({"objects": [{"name": "Floor", )" + transform +
           R"(, "components": [{"type": "BoxCollider", "fields": {"size": )" + collider +
           R"(}}, {"type": "NavMeshFloor"}]}]})";
  };
  // Opens, middle, closes: nested(2, "[", "]", "1") would give [[1]]. The text is well formed at
  // any depth, so it is the depth that gets refused and not a syntax error.
  auto nested = [](int depth, const std::string& open, const std::string& close,
                   const std::string& middle) {
    std::string text;
    for (int i = 0; i < depth; ++i) text += open;
    text += middle;
    for (int i = 0; i < depth; ++i) text += close;
    return text;
  };
  struct Case {
    const char* what;
    std::string text;
    const char* object;
    const char* problem;
  };
  // The first two must be stopped while the text is parsed, before recursion uses up the stack.
  // The floor and navigation cases have correct types but numbers that the navigation build cannot
  // work with, and are refused by value. The last is 17 MiB of spaces, which is turned down for
  // its size.
  const Case cases[] = {
      {"100,000 nested arrays", nested(100000, "[", "]", ""), "", "nested deeper than 64 levels"},
      {"10,000 nested children",
       R"({"objects": [)" +
           nested(10000, R"({"name": "A", "children": [)", "]}", R"({"name": "B"})") + "]}",
       "", "nested deeper than 64 levels"},
      {"a floor scaled to zero on one axis", floor(R"("scale": [1, 0, 1])"), "Floor",
       "scale along axis y is 0"},
      {"a floor scaled by 1e-30", floor(R"("scale": [1e-30, 1e-30, 1e-30])"), "Floor",
       "scale along axis x"},
      {"a floor of collider size zero", floor(R"("position": [0, 0, 0])", "[0, 0.2, 10]"), "Floor",
       "BoxCollider size along x is 0"},
      {"a floor of negative size", floor(R"("position": [0, 0, 0])", "[-10, 0.2, 10]"), "Floor",
       "BoxCollider size along x is -10"},
      {"a floor at 1e20", floor(R"("position": [1e20, 0, 0])"), "Floor", "farther than"},
      {"a zero cell height",
       R"({"objects": [{"name": "Navigation", "components": [{"type": "NavMeshSettings", "fields": {"cellHeight": 0}}]}]})",
       "Navigation", "\"cellHeight\" is 0"},
      {"a negative agent height",
       R"({"objects": [{"name": "Navigation", "components": [{"type": "NavMeshSettings", "fields": {"agentHeight": -1}}]}]})",
       "Navigation", "\"agentHeight\" is -1"},
      {"floors with no walkable area", floor(R"("position": [0, 0, 0])", "[0.3, 0.2, 0.3]"), "",
       "give no walkable area"},
      {"a scene file over the size limit", std::string(17u << 20, ' '), "", "more than the limit"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Scene scene;
    try {
      engine::LoadSceneJson(scene, c.text, "case.json", kFixtures);
      ADD_FAILURE() << "loaded without an error";
    } catch (const ContentError& e) {
      EXPECT_EQ(e.where().file, "case.json");
      // The object name lets an author find the bad floor or settings among many; the cases
      // without a name concern the file as a whole or all floors together.
      EXPECT_EQ(e.where().object, c.object) << e.what();
      EXPECT_NE(e.problem().find(c.problem), std::string::npos) << e.what();
    }
    EXPECT_TRUE(scene.objects().empty()) << "nothing half-loaded";
  }
  // A text resource over its limit is refused before it is read.
  const test::TempFolder content;
  fs::create_directories(content / "texts");
  // 1048577 bytes, one more than 1 MiB: just over the edge, so a limit that is off by one shows.
  std::ofstream(content / "texts" / "big.txt") << std::string((1u << 20) + 1, '1');
  Scene scene;
  try {
    // The last argument makes the temporary folder the content folder of this load, so
    // texts/big.txt is looked for there and not among the fixtures.
    engine::LoadSceneJson(scene, R"({"objects": [{"name": "A", "components": [
        {"type": "LoaderProbe", "fields": {"table": "texts/big.txt"}}]}]})",
                          "case.json", content.path());
    ADD_FAILURE() << "loaded without an error";
  } catch (const ContentError& e) {
    EXPECT_EQ(e.where().field, "table");
    EXPECT_NE(e.problem().find("more than the limit"), std::string::npos) << e.what();
  }
}

TEST(SceneFile, ErrorsInsideATemplateNameTheTemplateFile) {
  RegisterTestComponents();
  Scene scene;
  try {
    // The scene text itself is correct; the fault is in the template that it names. The error has
    // to point to where the author must make the change.
    engine::LoadSceneJson(scene, R"({"objects": [{"name": "A", "components": [
        {"type": "LoaderProbe", "fields": {"chef": {"template": "Broken"}}}]}]})",
                          "case.json", kFixtures);
    ADD_FAILURE() << "loaded without an error";
  } catch (const ContentError& e) {
    EXPECT_EQ(e.where().file, (kFixtures / "templates" / "Broken.json").string());
    EXPECT_EQ(e.where().line, 5);
    // The path starts at the template's own root and not at A, the object whose field asked for
    // the template, so it fits the file named with it.
    EXPECT_EQ(e.where().object, "Broken/Arm");
    EXPECT_EQ(e.where().component, "LoaderMarker");
    EXPECT_EQ(e.where().field, "colour");
  }
  EXPECT_TRUE(scene.objects().empty()) << "the scene's objects and the template are gone";
}

// A content folder that a test fills file by file, for lists and scenes that are broken on purpose
// and do not belong among the fixtures.
class TempContent {
 public:
  // An output stream does not make folders, so a Write to scenes/good.json would fail without
  // this.
  TempContent() { fs::create_directories(folder_ / "scenes"); }
  void Write(const std::string& name, const std::string& text) const {
    // The stream is a temporary that closes at the end of the statement, so the file is complete
    // before the loader opens it. A second Write to the same name replaces the content.
    std::ofstream(folder_ / name) << text;
  }
  const fs::path& dir() const { return folder_.path(); }

 private:
  test::TempFolder folder_;
};

TEST(SceneList, BuildsScenesByIndexFromTheirFiles) {
  RegisterTestComponents();
  engine::LoadSceneList(kFixtures);
  ASSERT_EQ(engine::SceneManager::sceneCount(), 2);
  // Index 1 is loaded before 0, so the index must pick the entry in the list and cannot be just
  // the order of loading. Unlike LoadSceneFile, LoadNow also starts the scene, as the awake count
  // below shows.
  Scene& full = engine::SceneManager::LoadNow(1);
  EXPECT_EQ(full.name(), "Full");
  EXPECT_EQ(full.buildIndex(), 1);
  EXPECT_TRUE(full.started());
  ASSERT_NE(full.Find("Kitchen"), nullptr);
  EXPECT_EQ(full.Find("Kitchen")->GetComponent<LoaderProbe>()->awakes, 1);
  Scene& first = engine::SceneManager::LoadNow(0);
  EXPECT_EQ(first.name(), "First");
  EXPECT_NE(first.Find("Start Marker"), nullptr);
  // The list and the active scene outlive the test, so they are dropped here for whatever runs
  // next in the process.
  engine::SceneManager::Reset();
}

TEST(SceneList, BadListsAndBadScenesLoadNothing) {
  RegisterTestComponents();
  TempContent content;
  content.Write("scenes.json", R"({"scenes": [
      {"name": "Good", "file": "scenes/good.json"},
      {"name": "Gone", "file": "scenes/gone.json"}]})");
  content.Write("scenes/good.json", R"({"objects": [{"name": "A"}]})");
  try {
    engine::LoadSceneList(content.dir());
    ADD_FAILURE() << "a list naming a missing file loaded";
  } catch (const ContentError& e) {
    EXPECT_EQ(e.where().line, 3);
    EXPECT_NE(e.problem().find("gone.json"), std::string::npos) << e.what();
  }

  content.Write("scenes.json", R"({"scenes": [{"name": "Bad", "file": "scenes/bad.json"}]})");
  content.Write("scenes/bad.json", R"({"objects": [{"name": "A", "layer": 40}]})");
  // Not expected to throw: the list is checked for files that exist, while what is in a scene file
  // is read only when the scene is loaded.
  engine::LoadSceneList(content.dir());
  EXPECT_THROW(engine::SceneManager::LoadNow(0), ContentError);
  // The scene that failed must not be left as the active one, where the game would go on with a
  // part of its objects.
  EXPECT_EQ(engine::SceneManager::active(), nullptr) << "no half-loaded scene runs";
  engine::SceneManager::Reset();
}

}  // namespace

namespace {

// Symbolic links inside the content folder may point anywhere inside it, never out of it: a
// link that leaves is refused by name, before anything of its target is read or quoted.
TEST(SceneFile, LinksOutOfTheContentFolderAreRefused) {
  RegisterTestComponents();
  const test::TempFolder root;
  // One level below the temporary folder, so that there is a place outside the content folder that
  // the test still owns.
  const fs::path content = root / "content";
  for (const char* dir : {"texts", "templates", "scenes"}) fs::create_directories(content / dir);
  // A word that can be searched for: if it turns up in an error message, the loader has read the
  // file behind the link.
  std::ofstream(root / "secret.txt") << "SECRET-LINE\n";
  std::ofstream(content / "texts" / "table.txt") << "1\n2\n";
  std::ofstream(content / "scenes" / "a.json") << R"({"objects": [{"name": "A"}]})";
  fs::create_symlink(root / "secret.txt", content / "texts" / "out.txt");
  fs::create_symlink(content / "texts" / "table.txt", content / "texts" / "in.txt");
  fs::create_symlink("/proc/self/environ", content / "templates" / "Environ.json");
  // A link to the folder above: "up/secret.txt" has no ".." in it and looks like a path inside, so
  // a check of the text alone would let it through.
  fs::create_symlink(root.path(), content / "up");
  struct Case {
    const char* what;
    const char* fields;
    const char* field;
  };
  const Case cases[] = {
      {"a table linked to a file outside", R"({"table": "texts/out.txt"})", "table"},
      {"a table through a linked folder", R"({"table": "up/secret.txt"})", "table"},
      {"a template linked to the process's environment", R"({"chef": {"template": "Environ"}})",
       "chef"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Scene scene;
    // The tail closes, in order, the component, the component list, the object, the object list
    // and the file; each case supplies just the "fields" record.
    const std::string text = std::string(R"({"objects": [{"name": "A", "components": [
        {"type": "LoaderProbe", "fields": )") +
                             c.fields + "}]}]}";
    try {
      engine::LoadSceneJson(scene, text, "case.json", content);
      ADD_FAILURE() << "loaded without an error";
    } catch (const ContentError& e) {
      // The place is that of the field which named the path, since that is what the author has to
      // change.
      EXPECT_EQ(e.where().object, "A");
      EXPECT_EQ(e.where().field, c.field);
      EXPECT_NE(e.problem().find("leads outside the content folder"), std::string::npos)
          << e.what();
      EXPECT_EQ(std::string(e.what()).find("SECRET"), std::string::npos) << e.what();
      // The process's environment normally holds PATH, so this would show that the linked file had
      // been parsed and quoted in a syntax error.
      EXPECT_EQ(std::string(e.what()).find("PATH="), std::string::npos) << e.what();
    }
    EXPECT_TRUE(scene.objects().empty()) << "nothing half-loaded";
  }

  // The counterpart to the cases above: refusing each link would pass them all, so a link whose
  // target is inside has to work.
  Scene inside;
  engine::LoadSceneJson(inside, R"({"objects": [{"name": "A", "components": [
      {"type": "LoaderProbe", "fields": {"table": "texts/in.txt"}}]}]})",
                        "case.json", content);
  ASSERT_NE(Root(inside, "A"), nullptr);
  EXPECT_EQ(Root(inside, "A")->GetComponent<LoaderProbe>()->table.text, "1\n2\n")
      << "a link that stays inside the folder is followed";

  std::ofstream(content / "scenes.json") << R"({"scenes": [{"name": "Out", "file": "up/a.json"}]})";
  // The file has to exist behind the link. Otherwise the list could be refused just for a missing
  // file, and the check for links would not be tested.
  fs::copy_file(content / "scenes" / "a.json", root / "a.json");
  try {
    engine::LoadSceneList(content);
    ADD_FAILURE() << "a scene list naming a file through a link out loaded";
  } catch (const ContentError& e) {
    EXPECT_NE(e.problem().find("leads outside the content folder"), std::string::npos) << e.what();
  }
  engine::SceneManager::Reset();
}

}  // namespace
