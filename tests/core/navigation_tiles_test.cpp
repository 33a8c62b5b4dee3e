// The tiled mesh: rebuilding only the tiles near obstacles that changed gives the mesh a whole
// build gives, and leaves every other tile as it was.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>
#include <gtest/gtest.h>
#include <glm/gtc/matrix_transform.hpp>

#include "core/nav/nav_agent.h"
#include "core/nav/nav_build.h"
#include "core/nav/navigation.h"
#include "core/scene/scene.h"
#include "core/scene/transform.h"

using engine::NavBox;
using engine::NavBuildInput;
using engine::NavBuildResult;
using engine::NavTileCoord;

namespace {

NavBox Box(glm::vec3 position, glm::vec3 size, float yaw = 0.0f) {
  const glm::mat4 m = glm::translate(glm::mat4(1.0f), position) *
                      glm::rotate(glm::mat4(1.0f), glm::radians(yaw), glm::vec3(0, 1, 0)) *
                      glm::scale(glm::mat4(1.0f), size);
  return {m, glm::vec3(0.0f), glm::vec3(1.0f)};
}

// A 20 x 20 m floor (top at y = 0) in tiles of 40 cells (4 m): a 5 x 5 grid of tiles whose
// edges lie at -10, -6, -2, 2, 6 and 10, with a few tables.
NavBuildInput Room() {
  NavBuildInput input;
  input.settings.tileCells = 40;
  input.floors.push_back(Box({0, -0.5f, 0}, {20, 1, 20}));
  for (float x : {-6.0f, 0.0f, 6.0f})
    for (float z : {-5.0f, 4.0f}) input.obstacles.push_back(Box({x, 0.4f, z}, {1.2f, 0.8f, 1.2f}));
  return input;
}

std::string TileDifference(const dtMeshTile* a, const dtMeshTile* b) {
  const bool hasA = a && a->header, hasB = b && b->header;
  if (hasA != hasB) return "only one mesh has the tile";
  if (!hasA) return {};
  if (a->header->polyCount != b->header->polyCount) return "polygon counts differ";
  if (a->header->vertCount != b->header->vertCount) return "vertex counts differ";
  if (!std::equal(a->verts, a->verts + 3 * a->header->vertCount, b->verts))
    return "vertices differ";
  for (int i = 0; i < a->header->polyCount; ++i) {
    const dtPoly& p = a->polys[i];
    const dtPoly& q = b->polys[i];
    if (p.vertCount != q.vertCount || !std::equal(p.verts, p.verts + p.vertCount, q.verts) ||
        !std::equal(p.neis, p.neis + p.vertCount, q.neis))
      return "polygon " + std::to_string(i) + " differs";
  }
  return {};
}

// Whether each point of a 0.25 m grid over the room is on the mesh.
std::vector<bool> Walkable(const dtNavMesh& mesh) {
  dtNavMeshQuery query;
  query.init(&mesh, 512);
  dtQueryFilter filter;
  const float extents[3] = {0.01f, 0.5f, 0.01f};
  std::vector<bool> walkable;
  for (float z = -9.9f; z < 10.0f; z += 0.25f) {
    for (float x = -9.9f; x < 10.0f; x += 0.25f) {
      const float p[3] = {x, 0.0f, z};
      dtPolyRef ref = 0;
      float nearest[3];
      query.findNearestPoly(p, extents, &filter, &ref, nearest);
      walkable.push_back(ref != 0 && std::abs(nearest[0] - x) < 1e-3f &&
                         std::abs(nearest[2] - z) < 1e-3f);
    }
  }
  return walkable;
}

struct Change {
  const char* what;
  std::vector<NavBox> added;
  std::vector<std::size_t> removed;  // indices into Room()'s obstacles
};

TEST(NavigationTiles, RebuildingTheTilesNearAChangeGivesTheMeshOfAWholeBuild) {
  const std::vector<Change> changes{
      {"a table in the middle of a tile", {Box({4, 0.4f, 0}, {1.2f, 0.8f, 1.2f})}, {}},
      {"a table just past a tile edge, within the agent radius of it",
       {Box({2.8f, 0.4f, 0}, {1.2f, 0.8f, 1.2f})},
       {}},
      {"a turned bench over a tile corner", {Box({2, 0.45f, -2}, {1.6f, 0.9f, 0.7f}, 35)}, {}},
      {"a wall across five tiles", {Box({0, 1, 8}, {11, 2, 0.3f})}, {}},
      {"a table taken away", {}, {2}},
      {"a table moved over a tile edge", {Box({-2, 0.4f, -5}, {1.2f, 0.8f, 1.2f})}, {0}},
  };
  for (const Change& change : changes) {
    SCOPED_TRACE(change.what);
    const NavBuildInput before = Room();
    NavBuildResult built = engine::BuildNavMesh(before);
    ASSERT_TRUE(built.mesh) << built.error;
    NavBuildInput after = before;
    std::vector<NavBox> changed = change.added;
    for (std::size_t i : change.removed) changed.push_back(before.obstacles[i]);
    for (std::size_t i = change.removed.size(); i-- > 0;)
      after.obstacles.erase(after.obstacles.begin() + static_cast<long>(change.removed[i]));
    after.obstacles.insert(after.obstacles.end(), change.added.begin(), change.added.end());

    const std::vector<bool> walkableBefore = Walkable(*built.mesh);
    const engine::NavTileRebuild rebuilt =
        engine::RebuildNavTiles(*built.mesh, built.layout, *built.ground, after, changed);
    ASSERT_TRUE(rebuilt.error.empty()) << rebuilt.error;
    EXPECT_LT(rebuilt.tiles.size(), 25u / 2) << "a part of the mesh, not all of it";
    const NavBuildResult whole = engine::BuildNavMesh(after);
    ASSERT_TRUE(whole.mesh);
    EXPECT_EQ(rebuilt.polygons, whole.polygons);
    for (int z = 0; z < built.layout.tilesZ; ++z)
      for (int x = 0; x < built.layout.tilesX; ++x)
        EXPECT_EQ(TileDifference(built.mesh->getTileAt(x, z, 0), whole.mesh->getTileAt(x, z, 0)),
                  "")
            << "tile " << x << ", " << z;
    const std::vector<bool> walkable = Walkable(*built.mesh);
    EXPECT_EQ(walkable, Walkable(*whole.mesh));
    EXPECT_NE(walkable, walkableBefore) << "the change shows in the mesh";
  }
}

TEST(NavigationTiles, OnlyTheTilesThatAChangedBoxReachesAreBuiltAgain) {
  NavBuildInput input = Room();
  NavBuildResult built = engine::BuildNavMesh(input);
  ASSERT_TRUE(built.mesh);
  ASSERT_EQ(built.layout.tilesX, 5);
  ASSERT_EQ(built.layout.tilesZ, 5);
  const dtNavMesh& mesh = *built.mesh;
  std::vector<dtTileRef> refs;
  for (int i = 0; i < 25; ++i) refs.push_back(mesh.getTileRefAt(i % 5, i / 5, 0));

  // Tiles run from -10 in steps of 4 m; the tile border and agent radius reach about 0.9 m.
  struct Case {
    const char* what;
    NavBox box;
    std::vector<NavTileCoord> tiles;
  };
  const std::vector<Case> cases{
      {"inside one tile", Box({4, 0.4f, 0}, {1, 0.8f, 1}), {{3, 2}}},
      {"near a tile edge", Box({1.4f, 0.4f, 0}, {1, 0.8f, 1}), {{2, 2}, {3, 2}}},
      {"on a tile corner", Box({2, 0.4f, 2}, {0.5f, 0.8f, 0.5f}), {{2, 2}, {3, 2}, {2, 3}, {3, 3}}},
      {"past the floor's edge", Box({10.6f, 0.4f, -9.5f}, {1, 0.8f, 1}), {{4, 0}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(engine::NavTilesNear(built.layout, input.settings, c.box), c.tiles);
  }

  input.obstacles.push_back(cases[1].box);
  const engine::NavTileRebuild rebuilt =
      engine::RebuildNavTiles(*built.mesh, built.layout, *built.ground, input, {cases[1].box});
  ASSERT_TRUE(rebuilt.error.empty()) << rebuilt.error;
  EXPECT_EQ(rebuilt.tiles, cases[1].tiles);
  for (int i = 0; i < 25; ++i) {
    const NavTileCoord t{i % 5, i / 5};
    const bool rebuiltHere =
        std::find(rebuilt.tiles.begin(), rebuilt.tiles.end(), t) != rebuilt.tiles.end();
    EXPECT_EQ(mesh.getTileRefAt(t.x, t.z, 0) != refs[static_cast<std::size_t>(i)], rebuiltHere)
        << "tile " << t.x << ", " << t.z;
  }
}

// A 20 x 20 m floor with a table of the given size at its centre, not yet bought (inactive).
engine::GameObject& FloorWithTableToBuy(engine::Scene& scene, glm::vec3 tableSize) {
  engine::GameObject& floor = scene.CreateObject("Floor");
  floor.transform().localScale({20, 1, 20});
  floor.transform().position({0, -0.5f, 0});
  floor.AddComponent<engine::NavMeshFloor>();
  engine::GameObject& table = scene.CreateObject("Table");
  table.transform().position({0, 0.4f, 0});
  table.transform().localScale(tableSize);
  table.AddComponent<engine::NavMeshObstacle>();
  table.SetActive(false);
  return table;
}

// The navigation system rebuilds only tiles when obstacles are switched: walkers plan again,
// agents on the rebuilt tiles are put down again, and the mesh is the one Rebuild() makes.
TEST(NavigationTiles, SwitchingATableRebuildsItsTilesAndAgentsGetOnWithTheirWalks) {
  engine::Scene scene;
  engine::GameObject& table = FloorWithTableToBuy(scene, {6, 0.8f, 1.2f});
  auto agent = [&](glm::vec3 at) -> engine::NavMeshAgent& {
    engine::GameObject& o = scene.CreateObject("Agent");
    o.transform().position(at);
    return o.AddComponent<engine::NavMeshAgent>();
  };
  engine::NavMeshAgent& walker = agent({0, 0, -4});
  engine::NavMeshAgent& beside = agent({1.5f, 0, 1.2f});  // on a rebuilt tile, clear of the table
  engine::NavMeshAgent& under = agent({-2, 0, 0});        // where the table comes
  engine::NavMeshAgent& far = agent({-8, 0, 8});
  scene.Start();
  auto& navigation = scene.System<engine::NavigationSystem>();
  ASSERT_TRUE(walker.SetDestination({0, 0, 4}));
  for (int i = 0; i < 20; ++i) scene.Frame(1.0f / 60.0f);
  const float straight = walker.remainingDistance();
  const glm::vec3 farAt = far.transform().position();

  table.SetActive(true);  // bought mid-walk
  scene.Frame(1.0f / 60.0f);
  EXPECT_TRUE(walker.hasPath());
  EXPECT_GT(walker.remainingDistance(), straight + 1.0f) << "planned again, round the table";
  EXPECT_TRUE(beside.isOnNavMesh());
  // The table comes down where an agent stands: the agent steps out beside it, onto the
  // nearest walkable point, and can walk again.
  EXPECT_TRUE(under.isOnNavMesh()) << "stepped out from under the table";
  const glm::vec3 out = under.transform().position();
  EXPECT_NEAR(out.x, -2.0f, 0.05f);
  EXPECT_NEAR(std::fabs(out.z), 0.6f + 0.3f, 0.15f)
      << "beside the table: its half depth and the agent radius";
  EXPECT_TRUE(far.isOnNavMesh());
  EXPECT_EQ(far.transform().position(), farAt);

  std::vector<bool> partial, whole;
  for (float z = -9.5f; z < 10.0f; z += 0.5f)
    for (float x = -9.5f; x < 10.0f; x += 0.5f)
      partial.push_back(navigation.SamplePosition({x, 0, z}, {0.05f, 0.5f, 0.05f}).has_value());
  const std::vector<glm::vec3> path = navigation.FindPath({-1, 0, -3}, {1, 0, 3});
  navigation.Rebuild();
  for (float z = -9.5f; z < 10.0f; z += 0.5f)
    for (float x = -9.5f; x < 10.0f; x += 0.5f)
      whole.push_back(navigation.SamplePosition({x, 0, z}, {0.05f, 0.5f, 0.05f}).has_value());
  EXPECT_EQ(partial, whole);
  auto length = [](const std::vector<glm::vec3>& corners) {
    float sum = 0.0f;
    for (std::size_t i = 1; i < corners.size(); ++i)
      sum += glm::distance(corners[i - 1], corners[i]);
    return sum;
  };
  EXPECT_NEAR(length(path), length(navigation.FindPath({-1, 0, -3}, {1, 0, 3})), 0.01f);

  int frames = 0;
  for (; frames < 1200; ++frames) {
    walker.SetDestination({0, 0, 4});
    scene.Frame(1.0f / 60.0f);
    if (walker.remainingDistance() <= walker.stoppingDistance && !walker.pathPending()) break;
  }
  EXPECT_LT(frames, 1200) << "the walker arrives";
  EXPECT_LT(glm::distance(walker.transform().position(), glm::vec3(0, 0, 4)), 0.3f);

  ASSERT_TRUE(under.SetDestination({-6, 0, -4}));
  for (frames = 0; frames < 1200; ++frames) {
    scene.Frame(1.0f / 60.0f);
    if (under.remainingDistance() <= under.stoppingDistance && !under.pathPending()) break;
  }
  EXPECT_LT(frames, 1200) << "the agent that stood under the table walks again";
  EXPECT_LT(glm::distance(under.transform().position(), glm::vec3(-6, 0, -4)), 0.3f);
}

// A walk's end is the mesh point nearest its target on the mesh as it is now: after a table
// comes down on the target, the same target ends beside the table, not where it was before.
TEST(NavigationTiles, AWalkToTheSameTargetEndsBesideATableThatCameDownOnIt) {
  engine::Scene scene;
  engine::GameObject& table = FloorWithTableToBuy(scene, {2, 0.8f, 2});
  scene.Start();
  auto& navigation = scene.System<engine::NavigationSystem>();
  const glm::vec3 target{0.2f, 0, 0.3f};
  const std::vector<glm::vec3> before = navigation.FindPath({0, 0, -6}, target);
  ASSERT_FALSE(before.empty());
  EXPECT_LT(glm::distance(before.back(), target), 0.05f);

  table.SetActive(true);
  scene.Frame(1.0f / 60.0f);
  const std::vector<glm::vec3> after = navigation.FindPath({0, 0, -6}, target);
  ASSERT_FALSE(after.empty());
  const glm::vec3 end = after.back();
  EXPECT_GE(std::max(std::fabs(end.x), std::fabs(end.z)), 1.0f + 0.25f)
      << "outside the table and its margin: " << end.x << ", " << end.z;
}

}  // namespace

// The mesh built to check a scene's content is handed on, once, to whoever builds from the very
// same input; any other input gets a build of its own.
TEST(NavKeptBuild, IsTakenOnlyOnceAndOnlyForTheSameInput) {
  const NavBuildInput input = Room();
  NavBuildResult checked = engine::BuildNavMesh(input);
  ASSERT_TRUE(checked.mesh);
  const dtNavMesh* kept = checked.mesh.get();
  engine::KeepNavBuild(input, std::move(checked));

  NavBuildInput moved = input;
  moved.obstacles.back().toWorld[3].x += 0.01f;
  const NavBuildResult other = engine::TakeOrBuildNavMesh(moved);
  ASSERT_TRUE(other.mesh);
  EXPECT_NE(other.mesh.get(), kept);

  const NavBuildResult taken = engine::TakeOrBuildNavMesh(input);
  EXPECT_EQ(taken.mesh.get(), kept);
  EXPECT_TRUE(taken.ground);
  EXPECT_EQ(taken.layout.tilesX, 5);

  const NavBuildResult again = engine::TakeOrBuildNavMesh(input);
  ASSERT_TRUE(again.mesh);
  EXPECT_NE(again.mesh.get(), kept);
  EXPECT_EQ(again.polygons, taken.polygons);
}
