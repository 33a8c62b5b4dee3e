/*
 * Turns a recorded reference value into the object or component it points at. ResolveReference
 * first finds one GameObject, by walking a path through the scope or by asking the template
 * source, and then, for a component field, searches that object's components. Failures throw
 * through Fail, so the code after a check counts on that check having held.
 */
#include "core/content/reference_resolver.h"

#include <typeindex>
#include <vector>

#include "core/content/load_messages.h"
#include "core/scene/game_object.h"
#include "core/scene/registry.h"
#include "core/scene/transform.h"

namespace engine::loading {
namespace {

// The one object at path in scope.
GameObject* FindPath(const Scope& scope, const std::string& path, const PendingRef& ref) {
  const Document& d = *scope.doc;
  auto fail = [&](const std::string& problem) { Fail(d, ref.pointer, ref.where, problem); };
  std::vector<std::string> names;
  std::size_t start = 0;
  // Splits at each slash: "Kitchen/Bench 1" gives two names. An empty path, a doubled slash or a
  // slash at either end gives an empty name, which is refused below, so the walk has at least one
  // real name.
  while (true) {
    const std::size_t slash = path.find('/', start);
    names.push_back(
        path.substr(start, slash == std::string::npos ? std::string::npos : slash - start));
    if (slash == std::string::npos) break;
    start = slash + 1;
  }
  for (const auto& n : names)
    if (n.empty()) fail("\"" + path + "\" is not a path of object names");
  const char* where = scope.isTemplate ? "in the template" : "at the top of the scene";
  std::vector<GameObject*> candidates = scope.roots;
  GameObject* found = nullptr;
  std::string walked;
  for (const std::string& name : names) {
    // Gathers all matches at this level so that duplicates are noticed; same-named objects
    // elsewhere in the tree do not matter.
    std::vector<GameObject*> matches;
    for (GameObject* c : candidates)
      if (c->name() == name) matches.push_back(c);
    if (matches.empty())
      fail("no object at path \"" + path + "\" (" +
           (walked.empty() ? std::string("no object named \"") + name + "\" " + where
                           : "\"" + walked + "\" has no child named \"" + name + "\"") +
           ")");
    if (matches.size() > 1)
      fail("the path \"" + path + "\" is ambiguous: " + std::to_string(matches.size()) +
           " objects named \"" + name + "\" " +
           (walked.empty() ? where : "under \"" + walked + "\""));
    found = matches.front();
    // Extended only after the match, so the messages above name the parent that was searched, not
    // the missing child.
    walked += (walked.empty() ? "" : "/") + name;
    candidates.clear();
    for (Transform* child : found->transform().children())
      candidates.push_back(&child->gameObject());
  }
  return found;
}

}  // namespace

Object* ResolveReference(const PendingRef& ref, TemplateSource& templates) {
  const Document& d = *ref.scope->doc;
  const json& v = *ref.value;
  const RefType& type = ref.access.type;
  auto fail = [&](const std::string& pointer, const std::string& problem) {
    Fail(d, pointer, ref.where, problem);
  };
  GameObject* object = nullptr;
  const ComponentType* wanted = nullptr;
  if (v.is_string()) {
    // A field that takes any component would get the Transform, which is never what a
    // designer means (an action binding's target): the component must be named.
    if (*type.type == typeid(Component))
      fail(ref.pointer, "name the component: {\"object\": \"" + v.get<std::string>() +
                            "\", \"component\": \"TYPE\"}");
    object = FindPath(*ref.scope, v.get<std::string>(), ref);
  } else if (v.is_object()) {
    for (const auto& [key, value] : v.items())
      if (key != "object" && key != "component" && key != "template")
        fail(ref.pointer + "/" + EscapePointer(key),
             "unknown key \"" + key + "\" in a reference (expected object, component, template)");
    const bool hasObject = v.contains("object");
    const bool hasTemplate = v.contains("template");
    // Equal both when the two keys are present and when neither is.
    if (hasObject == hasTemplate)
      fail(ref.pointer, "a reference names either an \"object\" or a \"template\"");
    const std::string key = hasObject ? "object" : "template";
    // Indexing a const json needs the key to exist, which the check above ensures.
    if (!v[key].is_string()) fail(ref.pointer + "/" + key, "\"" + key + "\" must be a string");
    const std::string name = v[key].get<std::string>();
    object = hasObject ? FindPath(*ref.scope, name, ref)
                       : &templates.Template(name, &d, ref.pointer + "/template", ref.where);
    if (auto it = v.find("component"); it != v.end()) {
      if (!it->is_string()) fail(ref.pointer + "/component", "\"component\" must be a string");
      wanted = ComponentRegistry::Get().Find(it->get<std::string>());
      if (!wanted)
        fail(ref.pointer + "/component",
             "unknown component type \"" + it->get<std::string>() + "\"");
    }
  } else {
    // A null lands here too and throws, so it has to be settled before this call.
    fail(ref.pointer,
         "expected a reference (a path, {\"object\": ...}, {\"template\": ...} or null), found " +
             Describe(v));
  }
  if (type.isGameObject) {
    if (wanted)
      fail(ref.pointer + "/component", "the field refers to an object, not to a component");
    return object;
  }
  for (const auto& c : object->components()) {
    if (wanted) {
      const Component& component = *c;
      // Compares the exact dynamic type, so a component of a class derived from the named one is
      // passed over.
      if (std::type_index(typeid(component)) != wanted->type) continue;
      if (!type.accepts(c.get()))
        fail(ref.pointer + "/component",
             "a " + wanted->name + " does not fit a reference to " + TypeName(*type.type));
      return c.get();
    }
    // With no component named, list order decides: the first one that fits is returned.
    if (type.accepts(c.get())) return c.get();
  }
  // Called directly rather than through the lambda: Fail is declared [[noreturn]], so no return
  // value is needed at this end.
  Fail(d, ref.pointer, ref.where,
       "\"" + object->name() + "\" has no " + (wanted ? wanted->name : TypeName(*type.type)) +
           " component");
}

}  // namespace engine::loading
