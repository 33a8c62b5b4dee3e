/*
 * Gives each object a slot of the shared table and recycles freed slots, last freed first.
 */
#include "core/scene/object.h"

namespace engine {
namespace detail {

namespace {
std::vector<std::uint32_t>& FreeSlots() {
  static std::vector<std::uint32_t> free;
  return free;
}
}  // namespace
}  // namespace detail

Object::Object() {
  auto& slots = detail::Slots();
  auto& free = detail::FreeSlots();
  if (free.empty()) {
    index_ = static_cast<std::uint32_t>(slots.size());
    slots.push_back({});
    // Growth may have moved the table, and Refs read through this pointer.
    detail::slotData = slots.data();
  } else {
    index_ = free.back();
    free.pop_back();
  }
  slots[index_].object = this;
  generation_ = slots[index_].generation;
}

Object::Object(const Object&) : Object() {}

Object::~Object() {
  auto& slot = detail::Slots()[index_];
  slot.object = nullptr;
  // A Ref holding generation 1 stops matching at 2, even after reuse.
  ++slot.generation;
  detail::FreeSlots().push_back(index_);
}

}  // namespace engine
