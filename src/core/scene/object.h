// Objects and generation-checked references.
//
// Every GameObject and Component is an Object and owns one slot of a process-wide slot table.
// A Ref<T> stores the slot's index and generation; when the object is deleted its slot's
// generation moves on, so every Ref to it reads as none from then on. Checking a Ref costs one
// bounds check and one compare; it never touches the freed object.
#pragma once

#include <cstdint>
#include <type_traits>
#include <vector>

namespace engine {

class Object;

namespace detail {
struct Slot {
  Object* object = nullptr;
  std::uint32_t generation = 1;
};
// Slot 0 is never used, so a default Ref (index 0) is none.
inline std::vector<Slot>& Slots() {
  static std::vector<Slot> slots(1);
  return slots;
}
// The first slot of Slots(), kept up to date by Object whenever the table grows. A plain
// pointer, set before any Ref can name a slot: every Ref check reads it without the guard of
// a function's static.
inline constinit Slot* slotData = nullptr;
}  // namespace detail

// Base of everything that a Ref can point to.
class Object {
 public:
  Object();
  Object(const Object&);  // a copy gets a slot of its own
  Object& operator=(const Object&) { return *this; }
  virtual ~Object();

  std::uint32_t SlotIndex() const { return index_; }
  std::uint32_t SlotGeneration() const { return generation_; }

 private:
  std::uint32_t index_ = 0;
  std::uint32_t generation_ = 0;
};

// A reference that reads as none once its object is gone. T is Object or a class derived from it.
template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(const T* object) {  // NOLINT: implicit on purpose, a pointer converts to a reference
    if (object) {
      index_ = object->SlotIndex();
      generation_ = object->SlotGeneration();
    }
  }
  template <class U, class = std::enable_if_t<std::is_base_of_v<T, U>>>
  Ref(const Ref<U>& other) : Ref(other.Get()) {}

  // The object, or nullptr when it was never set or has been destroyed.
  T* Get() const {
    if (index_ == 0) return nullptr;
    const detail::Slot& slot = detail::slotData[index_];
    if (slot.generation != generation_) return nullptr;
    return static_cast<T*>(slot.object);
  }
  T* operator->() const { return Get(); }
  T& operator*() const { return *Get(); }
  explicit operator bool() const { return Get() != nullptr; }
  void Reset() { index_ = generation_ = 0; }

  // Two refs are equal when they name the same live object, or are both none.
  friend bool operator==(const Ref& a, const Ref& b) { return a.Get() == b.Get(); }
  friend bool operator==(const Ref& a, std::nullptr_t) { return a.Get() == nullptr; }

 private:
  std::uint32_t index_ = 0;
  std::uint32_t generation_ = 0;
};

}  // namespace engine
