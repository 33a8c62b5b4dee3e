// Who stands near whom: the grid must find exactly the agents that one loop over all of them
// finds, the first one in the same order, for a few agents (one list) and for many (cells), with
// agents on cell borders and at the ends of a batch of distances.
#include <algorithm>
#include <random>
#include <vector>

#include <gtest/gtest.h>

#include "core/nav/nav_near_grid.h"

namespace {

using engine::nav::NearGrid;

// Every agent of items, other than slot, closer than range to at, in the grid's order.
std::vector<int> AllNear(const NearGrid& grid, glm::vec2 at, float range, int slot) {
  std::vector<int> found;
  grid.AnyNear(at, range, slot, [&](const NearGrid::Item& other) {
    found.push_back(other.slot);
    return false;
  });
  return found;
}

std::vector<int> AllNearOneByOne(const std::vector<NearGrid::Item>& items, glm::vec2 at,
                                 float range, int slot) {
  std::vector<int> found;
  for (const NearGrid::Item& other : items) {
    const glm::vec2 d = other.at - at;
    if (d.x * d.x + d.y * d.y < range * range && other.slot != slot) found.push_back(other.slot);
  }
  return found;
}

std::vector<NearGrid::Item> Scatter(int count, float extent, unsigned seed) {
  std::mt19937 random(seed);
  std::uniform_real_distribution<float> along(-extent, extent);
  std::vector<NearGrid::Item> items;
  for (int i = 0; i < count; ++i) {
    // Every third agent on a whole metre, where cells of whole metres meet.
    glm::vec2 at(along(random), along(random));
    if (i % 3 == 0) at = glm::round(at);
    items.push_back({at, glm::vec2(0.0f), 0.3f, i});
  }
  return items;
}

TEST(NearGrid, FindsTheSameAgentsAsOneLoopOverAll) {
  // 1 to 7: the last batch of distances part full; 24 and fewer: one list; more: cells.
  for (const int count : {1, 3, 4, 5, 7, 24, 25, 60, 300}) {
    SCOPED_TRACE(count);
    const std::vector<NearGrid::Item> items = Scatter(count, 12.0f, static_cast<unsigned>(count));
    NearGrid grid;
    const float range = 2.0f;
    grid.Fill(items, range);
    for (const NearGrid::Item& item : items) {
      std::vector<int> a = AllNear(grid, item.at, range, item.slot);
      std::vector<int> b = AllNearOneByOne(items, item.at, range, item.slot);
      std::sort(a.begin(), a.end());
      std::sort(b.begin(), b.end());
      EXPECT_EQ(a, b) << "near agent " << item.slot;
    }
    // And from points that are no agent's, the edge of the crowd included.
    for (const glm::vec2 at : {glm::vec2(0.0f), glm::vec2(12.0f, -12.0f), glm::vec2(-13.0f)}) {
      std::vector<int> a = AllNear(grid, at, range, -1);
      std::vector<int> b = AllNearOneByOne(items, at, range, -1);
      std::sort(a.begin(), a.end());
      std::sort(b.begin(), b.end());
      EXPECT_EQ(a, b);
    }
  }
}

TEST(NearGrid, StopsAtTheFirstAgentTheTestHoldsFor) {
  const std::vector<NearGrid::Item> items = Scatter(10, 1.0f, 7);
  NearGrid grid;
  grid.Fill(items, 5.0f);
  int asked = 0;
  EXPECT_TRUE(grid.AnyNear(glm::vec2(0.0f), 5.0f, -1, [&](const NearGrid::Item& other) {
    ++asked;
    return other.slot == 4;
  }));
  // A few agents keep their order: those before the fifth were asked first, none after it.
  EXPECT_EQ(asked, 5);
  EXPECT_FALSE(
      grid.AnyNear(glm::vec2(100.0f), 5.0f, -1, [](const NearGrid::Item&) { return true; }));
  grid.Fill({}, 5.0f);
  EXPECT_FALSE(grid.AnyNear(glm::vec2(0.0f), 5.0f, -1, [](const NearGrid::Item&) { return true; }));
}

}  // namespace
