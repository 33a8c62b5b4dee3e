/*
 * Turns a failed check into a thrown ContentError and supplies the words its message is made of:
 * callers build the problem text with the wording helpers and pass it to Fail.
 */
#include "core/content/load_messages.h"

#include <cxxabi.h>

#include <cstdlib>
#include <string_view>
#include <utility>

#include "core/scene/game_object.h"
#include "core/scene/registry.h"

namespace engine::loading {

[[noreturn]] void Fail(const Document& doc, const std::string& pointer, ContentLocation where,
                       const std::string& problem) {
  doc.Locate(pointer, where);
  throw ContentError(std::move(where), problem);
}

ContentLocation InFile(std::string file) {
  ContentLocation where;
  where.file = std::move(file);
  return where;
}

std::string Describe(const json& value) {
  // Integers are tested first because is_number() is true for them too.
  if (value.is_number_integer()) return "an integer";
  if (value.is_number()) return "a number";
  switch (value.type()) {
    case json::value_t::null: return "null";
    case json::value_t::boolean: return "true/false";
    case json::value_t::string: return "a string";
    case json::value_t::array: return "a list";
    case json::value_t::object: return "an object";
    default: return value.type_name();
  }
}

std::string Join(const std::vector<std::string>& names) {
  std::string out;
  for (const auto& n : names) out += (out.empty() ? "" : ", ") + n;
  return out;
}

std::string TypeName(const std::type_info& type) {
  if (const ComponentType* t = ComponentRegistry::Get().Find(type)) return t->name;
  if (type == typeid(GameObject)) return "GameObject";
  int status = 0;
  char* demangled = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
  // The name is copied before the demangled buffer, which the caller must free, is released.
  std::string name = status == 0 && demangled ? demangled : type.name();
  std::free(demangled);
  // Only the leading namespace goes: "engine::loading::Scope" becomes "loading::Scope".
  for (const char* prefix : {"engine::", "game::"})
    if (name.rfind(prefix, 0) == 0) name = name.substr(std::string_view(prefix).size());
  return name;
}

}  // namespace engine::loading
