// Who stands near whom: the agents' positions sorted into square cells once a step, so that
// finding the others near one agent looks at nine cells instead of every agent.
#pragma once

#include <algorithm>
#include <bit>
#include <cmath>
#include <limits>
#include <vector>

#include <glm/glm.hpp>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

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
      perCell_ = 0.0f;
      FillCoordinates();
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
    // A little wider than asked, so that rounding never puts two points closer than the
    // widest range two cells apart.
    cell_ =
        std::max(cell_ * 1.001f, std::sqrt(extent.x * extent.y / static_cast<float>(items.size())));
    perCell_ = 1.0f / cell_;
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
    FillCoordinates();
  }

  // Whether fn(item) holds for an agent other than slot closer than range to at (range <= the
  // cell). The items are looked at in their order in the grid, as one loop over them would.
  template <typename Fn>
  bool AnyNear(glm::vec2 at, float range, int slot, Fn&& fn) const {
    if (start_.empty()) return false;
    const int cx = Index(at.x - origin_.x), cz = Index(at.y - origin_.y);
    const float range2 = range * range;
    // The three cells of a row lie side by side in items_: one run of items a row.
    const int x0 = std::max(cx - 1, 0), x1 = std::min(cx + 1, width_ - 1);
    if (x0 > x1) return false;
    for (int z = std::max(cz - 1, 0); z <= std::min(cz + 1, height_ - 1); ++z) {
      const std::size_t row = static_cast<std::size_t>(z * width_);
      if (AnyNearIn(start_[row + static_cast<std::size_t>(x0)],
                    start_[row + static_cast<std::size_t>(x1) + 1], at, range2, slot, fn))
        return true;
    }
    return false;
  }

 private:
  static constexpr std::size_t kFewItems = 24;
  static constexpr int kLanes = 4;  // distances worked out together

  // Items [begin, end) of items_, kLanes at a time: the distances first, then fn only for
  // those in range.
  template <typename Fn>
  bool AnyNearIn(int begin, int end, glm::vec2 at, float range2, int slot, Fn& fn) const {
    for (int i = begin; i < end; i += kLanes) {
      unsigned inRange = InRange(i, at, range2);
      if (end - i < kLanes) inRange &= (1u << (end - i)) - 1u;
      while (inRange != 0) {
        const Item& other = items_[static_cast<std::size_t>(i + std::countr_zero(inRange))];
        inRange &= inRange - 1u;
        if (other.slot != slot && fn(other)) return true;
      }
    }
    return false;
  }

  // Bit k set when item i + k is closer than the root of range2 to at. The same arithmetic,
  // in the same order, with or without vector instructions.
  unsigned InRange(int i, glm::vec2 at, float range2) const {
    const float* xs = xs_.data() + i;
    const float* zs = zs_.data() + i;
#if defined(__SSE2__)
    const __m128 dx = _mm_sub_ps(_mm_loadu_ps(xs), _mm_set1_ps(at.x));
    const __m128 dz = _mm_sub_ps(_mm_loadu_ps(zs), _mm_set1_ps(at.y));
    const __m128 d2 = _mm_add_ps(_mm_mul_ps(dx, dx), _mm_mul_ps(dz, dz));
    return static_cast<unsigned>(_mm_movemask_ps(_mm_cmplt_ps(d2, _mm_set1_ps(range2))));
#else
    unsigned bits = 0;
    for (int k = 0; k < kLanes; ++k) {
      const float dx = xs[k] - at.x, dz = zs[k] - at.y;
      if (dx * dx + dz * dz < range2) bits |= 1u << k;
    }
    return bits;
#endif
  }

  // The items' coordinates side by side for InRange, padded so that its last load stays
  // inside (the padding is masked off).
  void FillCoordinates() {
    xs_.resize(items_.size() + kLanes - 1);
    zs_.resize(items_.size() + kLanes - 1);
    for (std::size_t i = 0; i < items_.size(); ++i) {
      xs_[i] = items_[i].at.x;
      zs_[i] = items_[i].at.y;
    }
  }

  // With an infinite cell (few items) every offset falls in cell 0.
  int Index(float offset) const {
    const float q = offset * perCell_;
    const int i = static_cast<int>(q);
    return q < static_cast<float>(i) ? i - 1 : i;  // floor, without a call into the maths library
  }
  // The cell of a point inside the grid's bounds: its offsets are not negative, so that
  // truncating is flooring.
  int CellWithin(glm::vec2 at) const {
    return static_cast<int>((at.y - origin_.y) * perCell_) * width_ +
           static_cast<int>((at.x - origin_.x) * perCell_);
  }

  float cell_ = 1.0f;
  float perCell_ = 1.0f;  // 1 / cell_: cells by multiplication, the same in filling and finding
  glm::vec2 origin_{0.0f};
  int width_ = 0, height_ = 0;
  std::vector<int> start_;  // where each cell's items begin in items_, and one past the last
  std::vector<Item> items_;
  std::vector<float> xs_, zs_;  // items_' x and z, in the same order
  std::vector<int> next_;       // where the next item of each cell goes while filling
  std::vector<int> cells_;      // each item's cell while filling
};

}  // namespace engine::nav
