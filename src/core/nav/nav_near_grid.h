// Who stands near whom: the agents' positions sorted into square cells once a step, so that
// finding the others near one agent looks at nine cells instead of every agent.
#pragma once

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include <glm/glm.hpp>

namespace engine::nav {

class NearGrid {
 public:
  struct Item {
    glm::vec2 at;        // x and z
    glm::vec2 velocity;  // x and z
    float radius;
    int slot;  // the agent's record
  };

  // cell must be at least the widest distance that Near is asked about.
  void Fill(const std::vector<Item>& items, float cell) {
    cell_ = cell;
    items_.clear();
    start_.clear();
    if (items.empty()) return;
    // A few agents are quicker to look through one by one than to sort.
    if (items.size() <= kFewItems) {
      items_ = items;
      width_ = height_ = 1;
      start_ = {0, static_cast<int>(items.size())};
      origin_ = glm::vec2(0.0f);
      cell_ = std::numeric_limits<float>::infinity();
      return;
    }
    glm::vec2 low = items.front().at, high = low;
    for (const Item& item : items) {
      low = glm::min(low, item.at);
      high = glm::max(high, item.at);
    }
    // About as many cells as agents, so that sorting them costs the same for a sparse crowd
    // as for a dense one.
    const glm::vec2 extent = high - low;
    cell_ = std::max(cell_, std::sqrt(extent.x * extent.y / static_cast<float>(items.size())));
    origin_ = low;
    width_ = Index(high.x - low.x) + 1;
    height_ = Index(high.y - low.y) + 1;
    start_.assign(static_cast<std::size_t>(width_ * height_) + 1, 0);
    cells_.resize(items.size());
    for (std::size_t i = 0; i < items.size(); ++i) {
      cells_[i] = CellWithin(items[i].at);
      ++start_[static_cast<std::size_t>(cells_[i]) + 1];
    }
    for (std::size_t i = 1; i < start_.size(); ++i) start_[i] += start_[i - 1];
    items_.resize(items.size());
    next_.assign(start_.begin(), start_.end() - 1);
    for (std::size_t i = 0; i < items.size(); ++i)
      items_[static_cast<std::size_t>(next_[static_cast<std::size_t>(cells_[i])]++)] = items[i];
  }

  // Whether fn(item) holds for an agent other than slot closer than range to at (range <= the
  // cell).
  template <typename Fn>
  bool AnyNear(glm::vec2 at, float range, int slot, Fn&& fn) const {
    if (start_.empty()) return false;
    const int cx = Index(at.x - origin_.x), cz = Index(at.y - origin_.y);
    const float range2 = range * range;
    for (int z = std::max(cz - 1, 0); z <= std::min(cz + 1, height_ - 1); ++z) {
      for (int x = std::max(cx - 1, 0); x <= std::min(cx + 1, width_ - 1); ++x) {
        const std::size_t cell = static_cast<std::size_t>(z * width_ + x);
        for (int i = start_[cell]; i < start_[cell + 1]; ++i) {
          const Item& other = items_[static_cast<std::size_t>(i)];
          const glm::vec2 d = other.at - at;
          if (d.x * d.x + d.y * d.y < range2 && other.slot != slot && fn(other)) return true;
        }
      }
    }
    return false;
  }

 private:
  static constexpr std::size_t kFewItems = 24;

  // With an infinite cell (few items) every offset falls in cell 0.
  int Index(float offset) const {
    const float q = offset / cell_;
    const int i = static_cast<int>(q);
    return q < static_cast<float>(i) ? i - 1 : i;  // floor, without a call into the maths library
  }
  // The cell of a point inside the grid's bounds: its offsets are not negative, so that
  // truncating is flooring.
  int CellWithin(glm::vec2 at) const {
    return static_cast<int>((at.y - origin_.y) / cell_) * width_ +
           static_cast<int>((at.x - origin_.x) / cell_);
  }

  float cell_ = 1.0f;
  glm::vec2 origin_{0.0f};
  int width_ = 0, height_ = 0;
  std::vector<int> start_;  // where each cell's items begin in items_, and one past the last
  std::vector<Item> items_;
  std::vector<int> next_;   // where the next item of each cell goes while filling
  std::vector<int> cells_;  // each item's cell while filling
};

}  // namespace engine::nav
