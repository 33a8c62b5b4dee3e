// Fields of components, as scene files, Instantiate's copying and the debug view see them.
//
// Each component lists its fields once in Visit:
//   void Visit(engine::FieldVisitor& v) override {
//     Behaviour::Visit(v);
//     v.Field("speed", speed);          // bool, int, float, string, vec2/3/4, TextAsset
//     v.Field("target", target);        // Ref<GameObject>, Ref<Transform>, Ref<SomeComponent>
//     v.Field("points", points);        // std::vector of any of these, or of records
//     v.Field("indicators", indicators);// a record: a struct with its own Visit(FieldVisitor&)
//   }
// A visitor decides what happens to each field: a loader writes it, a copier re-points its
// references, a printer reads it.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <variant>
#include <vector>

#include <glm/glm.hpp>

#include "core/scene/object.h"

namespace engine {

// A text file handed to a component whole, such as a balancing table. The path is relative to
// the content folder.
struct TextAsset {
  std::string path;
  std::string text;
};

using ValuePtr =
    std::variant<bool*, int*, float*, std::string*, glm::vec2*, glm::vec3*, glm::vec4*, TextAsset*>;

// What a reference field may point at: accepts() tells whether an object fits.
struct RefType {
  const std::type_info* type;  // the registry knows its name (ComponentRegistry::NameOf)
  bool (*accepts)(Object*);
  bool isGameObject;  // a reference to an object rather than to one of its components
};

// Type-erased access to a reference field, whatever its Ref<T>.
struct RefAccess {
  RefType type;
  std::function<Object*()> get;
  std::function<void(Object*)> set;  // set(nullptr) clears it
};

class FieldVisitor {
 public:
  virtual ~FieldVisitor() = default;

  virtual void Value(const char* name, ValuePtr value) = 0;
  virtual void Reference(const char* name, const RefAccess& ref) = 0;
  // An enum, written and read as one of its names.
  virtual void Enum(const char* name, int& value, const std::vector<const char*>& names) = 0;
  // A list: the visitor may resize it (resize(n)); its elements are then visited in order,
  // with name nullptr, between BeginList and EndList.
  virtual void BeginList(const char* name, std::size_t size,
                         const std::function<void(std::size_t)>& resize) = 0;
  virtual void EndList() {}
  virtual void BeginRecord(const char* name) = 0;
  virtual void EndRecord() {}

  template <class T>
  void Field(const char* name, T& field);
  template <class E>
  void EnumField(const char* name, E& field, const std::vector<const char*>& names) {
    int value = static_cast<int>(field);
    Enum(name, value, names);
    field = static_cast<E>(value);
  }
};

namespace detail {
template <class T>
struct IsRef : std::false_type {};
template <class T>
struct IsRef<Ref<T>> : std::true_type {
  using Target = T;
};
template <class T>
struct IsVector : std::false_type {};
template <class T, class A>
struct IsVector<std::vector<T, A>> : std::true_type {};

template <class T>
constexpr bool kIsValue =
    std::is_same_v<T, bool> || std::is_same_v<T, int> || std::is_same_v<T, float> ||
    std::is_same_v<T, std::string> || std::is_same_v<T, glm::vec2> ||
    std::is_same_v<T, glm::vec3> || std::is_same_v<T, glm::vec4> || std::is_same_v<T, TextAsset>;
}  // namespace detail

class GameObject;

template <class T>
RefType RefTypeOf() {
  return RefType{&typeid(T), [](Object* o) { return dynamic_cast<T*>(o) != nullptr; },
                 std::is_same_v<T, GameObject>};
}

template <class T>
void FieldVisitor::Field(const char* name, T& field) {
  if constexpr (detail::kIsValue<T>) {
    Value(name, ValuePtr(&field));
  } else if constexpr (detail::IsRef<T>::value) {
    using Target = typename detail::IsRef<T>::Target;
    Reference(name, RefAccess{RefTypeOf<Target>(), [&field]() -> Object* { return field.Get(); },
                              [&field](Object* o) { field = dynamic_cast<Target*>(o); }});
  } else if constexpr (detail::IsVector<T>::value) {
    BeginList(name, field.size(), [&field](std::size_t n) { field.resize(n); });
    for (auto&& element : field) {
      if constexpr (std::is_same_v<typename T::value_type, bool>) {
        bool value = element;
        Field(nullptr, value);
        element = value;
      } else {
        Field(nullptr, element);
      }
    }
    EndList();
  } else {
    BeginRecord(name);
    field.Visit(*this);
    EndRecord();
  }
}

}  // namespace engine
