// The models: every one that content names loads with triangles and is drawn, every shipped file
// loads, and a missing or malformed file is a content error that names it.
#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/window/model_file.h"
#include "app/window/model_library.h"
#include "app/window/shape_batches.h"
#include "core/content/content_error.h"
#include "core/content/scene_loader.h"
#include "core/save/save_store.h"
#include "core/save/scene_save.h"
#include "core/scene/game_object.h"
#include "core/scene/render_shape.h"
#include "core/scene/scene.h"
#include "game_components.h"
#include "support/temp_folder.h"

namespace {

namespace fs = std::filesystem;
// The scenes are read from its scenes folder, with the folder itself passed along as the content
// root, and the models from its models folder, so these tests check the shipped data and not
// fixtures.
const fs::path kContent = CONTENT_DIR;

// The root of object's template or scene: "Chef", "Table 3".
std::string RootName(const engine::GameObject& object) {
  // Climbs until an object has no parent, so a model on a deeply nested child is credited to the
  // template or object at the top; an object without a parent is its own root.
  const engine::Transform* t = &object.transform();
  while (t->parent()) t = t->parent();
  return t->gameObject().name();
}

// Counts the model parts twice, once by walking the scene's objects and once from the batches that
// CollectShapes fills, and wants the same number. On the way it notes which root uses which models
// for the table below.
TEST(Models, EveryModelThatContentNamesLoadsAndIsDrawn) {
  // Declared outside the loop, so that one store serves all three scenes and outlives each of
  // them.
  engine::SaveStore store;
  game::RegisterGameComponents();
  app::window::ModelLibrary models(kContent / "models");
  std::map<std::string, std::set<std::string>> modelsOf;  // template or object -> models
  for (const char* file : {"restaurant.json", "restaurant_demo.json", "startup.json"}) {
    SCOPED_TRACE(file);
    engine::Scene scene(file, 3);
    engine::UseSaveStore(scene, store);
    scene.MakeCurrent();
    engine::LoadSceneFile(scene, kContent / "scenes" / file, kContent);
    std::size_t parts = 0;  // of the models that the scene shows
    for (const auto& object : scene.objects())
      for (const auto& component : object->components()) {
        const auto* shape = dynamic_cast<const engine::RenderShape*>(component.get());
        if (!shape || shape->model.empty()) continue;
        // A name without a loadable file makes Get throw a ContentError, which fails the test
        // here.
        const app::window::Model& model = models.Get(shape->model);
        EXPECT_GT(model.data.triangles(), 8u) << shape->model;
        // Just the longest side is compared, so a flat model passes as long as it is wide or deep
        // enough.
        const glm::vec3 extent = model.data.max - model.data.min;
        EXPECT_GT(std::max({extent.x, extent.y, extent.z}), 0.05f)
            << shape->model << " has no size";
        // Noted before the visibility check below, so models on templates and on hidden or
        // disabled shapes count too. The prefix keeps a template apart from a scene object with
        // the same root name.
        modelsOf[(object->isTemplate() ? "template " : "") + RootName(*object)].insert(
            shape->model);
        // Templates, inactive objects and disabled shapes are not drawn, so they must not add to
        // the expected count. A shown model adds one for each of its parts: a waiter with six
        // parts adds 6.
        if (!object->isTemplate() && object->activeInHierarchy() && shape->enabled())
          parts += model.data.parts.size();
      }
    app::window::ShapeBatches batches;
    app::window::CollectShapes(scene, 0.0, batches, &models);
    std::size_t drawn = 0;
    // The batches are indexed by kind, with the unit meshes first and the model parts from
    // kMeshKinds on. A part may land in the opaque or the translucent list, so both are added up.
    for (std::size_t kind = app::window::kMeshKinds; kind < batches.opaque.size(); ++kind)
      drawn += batches.opaque[kind].size() + batches.translucent[kind].size();
    // Equality catches a part drawn twice as well as one left out.
    EXPECT_EQ(drawn, parts) << "every part of every model shown is drawn";
  }
  // The people and the furniture by template and object: what each is drawn as.
  const std::map<std::string, std::string> expected = {
      {"template Chef", "chef"},
      {"template Waiter", "waiter"},
      {"template Customer", "customer"},
      {"template CustomerBlue", "customer_blue"},
      {"template CustomerGreen", "customer_green"},
      {"template CustomerPurple", "customer_purple"},
      {"Counter", "counter"},
      {"Cashier", "cashier_desk"},
      {"Floor", "floor_wood"},
      {"Kitchen Floor", "floor_tiles"},
      {"Walls", "wall_back"},
      {"Plants", "plant"},
      {"Entrance", "door_frame"},
      {"Fry Station", "fryer"},
      {"Burger Station", "stove"},
      {"Pizza Station", "oven"},
      {"Sushi Station", "sushi_counter"},
      {"Table 1", "table"},
  };
  for (const auto& [owner, name] : expected) {
    SCOPED_TRACE(owner);
    // Checked before the lookup, because operator[] would quietly add an empty set for an owner
    // that the scenes lack.
    ASSERT_TRUE(modelsOf.contains(owner));
    // Membership and not equality: a root may show further models through its children, as the
    // chef does with the foods.
    EXPECT_TRUE(modelsOf[owner].contains(name));
  }
  EXPECT_TRUE(modelsOf["template Chef"].contains("fries")) << "the held foods are models too";
  EXPECT_TRUE(modelsOf["Table 1"].contains("chair"));
}

// Goes through the folder and not through the scenes, so a file that no scene names is checked as
// well.
TEST(Models, EveryShippedFileLoadsWithNamedPartsAndStandsOnTheFloor) {
  int files = 0;
  for (const auto& entry : fs::directory_iterator(kContent / "models")) {
    if (entry.path().extension() != ".glb") continue;
    SCOPED_TRACE(entry.path().filename().string());
    ++files;
    const app::window::ModelData model = app::window::LoadModelFile(entry.path());
    ASSERT_FALSE(model.parts.empty());
    for (const auto& part : model.parts) {
      EXPECT_FALSE(part.name.empty());
      EXPECT_FALSE(part.mesh.indices.empty());
    }
    // Together these let a slab pass whose top is at 0 and whose body lies below it, while a model
    // whose lowest point is 0.1 above the floor fails.
    EXPECT_GE(model.max.y, 0.0f);
    EXPECT_LT(model.min.y, 0.02f) << "the model's floor is its y = 0";
  }
  // Without a lower bound, a folder with no models would pass, since the loop body would not run.
  EXPECT_GE(files, 25);
  // People have the parts that the window moves.
  std::set<std::string> parts;
  for (const auto& part : app::window::LoadModelFile(kContent / "models" / "waiter.glb").parts)
    parts.insert(part.name);
  // The whole set is compared, so a renamed, missing or additional part name fails.
  EXPECT_EQ(parts, (std::set<std::string>{"Torso", "Head", "ArmL", "ArmR", "LegL", "LegR"}));
}

// A glTF binary of the given JSON chunk and binary chunk.
std::vector<unsigned char> Glb(const std::string& json, const std::vector<unsigned char>& bin) {
  // Chunks in a glTF binary are a multiple of four bytes long. The JSON is filled up with spaces,
  // which a parser skips, and the binary chunk with zeros.
  std::string text = json;
  while (text.size() % 4) text += ' ';
  std::vector<unsigned char> data = bin;
  while (data.size() % 4) data.push_back(0);
  std::vector<unsigned char> out;
  // Lowest byte first, as the format demands: 0x4E4F534A comes out as 4A 53 4F 4E, the letters
  // "JSON".
  const auto u32 = [&](std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<unsigned char>(v >> (8 * i)));
  };
  out.insert(out.end(), {'g', 'l', 'T', 'F'});
  u32(2);
  // The total counts the 12-byte file header and 8 bytes of header per chunk. The 39 bytes of
  // TriangleBytes are padded to 40, so they add 48.
  u32(static_cast<std::uint32_t>(12 + 8 + text.size() + (data.empty() ? 0 : 8 + data.size())));
  u32(static_cast<std::uint32_t>(text.size()));
  u32(0x4E4F534Au);
  out.insert(out.end(), text.begin(), text.end());
  // Empty binary data means no second chunk at all, and the length above has left it out too.
  if (data.empty()) return out;
  u32(static_cast<std::uint32_t>(data.size()));
  u32(0x004E4942u);
  out.insert(out.end(), data.begin(), data.end());
  return out;
}

// One triangle: three float positions (36 bytes) and three byte indices.
std::vector<unsigned char> TriangleBytes(unsigned char lastIndex) {
  // The corners are (0,0,0), (1,0,0) and (0,1,0). The indices follow at byte 36, where the second
  // buffer view of TriangleJson starts; a lastIndex of 2 is the highest that fits three vertices.
  std::vector<unsigned char> bin(36, 0);
  const float xs[9] = {0, 0, 0, 1, 0, 0, 0, 1, 0};
  std::memcpy(bin.data(), xs, sizeof xs);
  bin.insert(bin.end(), {0, 1, lastIndex});
  return bin;
}

// The buffer views stay the same whatever the arguments, so a larger count makes the accessor
// claim more than its view holds: 9 positions need 108 bytes and the view has 36. Without
// positions, the same accessor is offered as normals.
std::string TriangleJson(int positionCount, bool withPositions = true) {
  const std::string attributes = withPositions ? R"("POSITION": 0)" : R"("NORMAL": 0)";
  return R"({"asset": {"version": "2.0"}, "scene": 0, "scenes": [{"nodes": [0]}],
    "nodes": [{"name": "Body", "mesh": 0}],
    "meshes": [{"primitives": [{"attributes": {)" +
         attributes + R"(}, "indices": 1}]}],
    "buffers": [{"byteLength": 40}],
    "bufferViews": [{"buffer": 0, "byteOffset": 0, "byteLength": 36}, {"buffer": 0, "byteOffset": 36, "byteLength": 3}],
    "accessors": [{"bufferView": 0, "componentType": 5126, "count": )" +
         std::to_string(positionCount) +
         R"(, "type": "VEC3", "min": [0, 0, 0], "max": [1, 1, 0]},
                  {"bufferView": 1, "componentType": 5121, "count": 3, "type": "SCALAR"}]})";
}

TEST(Models, AMissingOrMalformedFileIsAContentErrorThatNamesIt) {
  // Real model bytes for the truncated case, which takes the first 200 and so needs the file to be
  // at least that long.
  const std::vector<unsigned char> chef = [] {
    std::ifstream in(kContent / "models" / "chef.glb", std::ios::binary);
    return std::vector<unsigned char>((std::istreambuf_iterator<char>(in)),
                                      std::istreambuf_iterator<char>());
  }();
  struct Case {
    const char* what;
    std::vector<unsigned char> bytes;
    // Part of the message expected in the error; null means that the bytes must load.
    const char* problem;
  };
  const Case cases[] = {
      {"a text file",
       {'h', 'e', 'l', 'l', 'o', ' ', 'w', 'o', 'r', 'l', 'd', '!'},
       "not a glTF binary"},
      {"cut short", std::vector<unsigned char>(chef.begin(), chef.begin() + 200), "model:"},
      {"one good triangle", Glb(TriangleJson(3), TriangleBytes(2)), nullptr},
      {"an index past the vertices", Glb(TriangleJson(3), TriangleBytes(7)), "index out of range"},
      {"more vertices than the data holds", Glb(TriangleJson(9), TriangleBytes(2)), "outside"},
      {"no positions", Glb(TriangleJson(3, false), TriangleBytes(2)), "without positions"},
      {"no meshes", Glb(R"({"asset": {"version": "2.0"}, "scenes": [{"nodes": []}]})", {}),
       "no triangles"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The good triangle is the control: it shows that Glb and the two triangle helpers build a
    // valid file, so the other cases fail for the one thing they change.
    if (!c.problem) {
      EXPECT_EQ(app::window::LoadModelBytes(c.bytes, "models/good.glb").triangles(), 1u);
      continue;
    }
    try {
      app::window::LoadModelBytes(c.bytes, "models/bad.glb");
      // Reached when no exception came. An exception of another type is not caught below and fails
      // the test as well.
      ADD_FAILURE() << "loaded";
    } catch (const engine::ContentError& e) {
      EXPECT_NE(std::string(e.what()).find("models/bad.glb"), std::string::npos) << e.what();
      EXPECT_NE(std::string(e.what()).find(c.problem), std::string::npos) << e.what();
    }
  }

  // Through the library, by the name content uses: the file is named, and so is a missing one.
  const test::TempFolder folder;
  // The temporary stream closes at the end of this statement, so the text is on disk before the
  // library reads it.
  std::ofstream(folder / "broken.glb") << "not a model";
  app::window::ModelLibrary models(folder.path());
  for (const char* name : {"broken", "missing"}) {
    try {
      models.Get(name);
      ADD_FAILURE() << name << " loaded";
    } catch (const engine::ContentError& e) {
      // Content names a model without its extension, while the error has to show the file name
      // with it.
      EXPECT_NE(std::string(e.what()).find(name + std::string(".glb")), std::string::npos)
          << e.what();
    }
  }
}

}  // namespace
