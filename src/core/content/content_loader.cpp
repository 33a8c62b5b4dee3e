/*
 * Turns parsed scene and template documents into objects and components, in two phases.
 * BuildObject walks the JSON recursively and BuildComponent hands each component's fields to a
 * FieldLoader, which writes plain values at once and queues references and action bindings in
 * links_. Finish then drains that queue, which may build more templates through Template and so
 * lengthen it. The queued links point into the documents and scopes held in docs_ and scopes_, so
 * the Loader has to live until Finish returns.
 */
#include "core/content/content_loader.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <string_view>
#include <utility>

#include "core/content/action_bindings.h"
#include "core/content/content_files.h"
#include "core/content/field_loader.h"
#include "core/content/load_messages.h"
#include "core/content/template_cache.h"
#include "core/scene/game_object.h"
#include "core/scene/registry.h"
#include "core/scene/scene.h"
#include "core/scene/transform.h"

namespace engine::loading {
namespace {

namespace fs = std::filesystem;

// Fails at the first key outside the list, at that key's own position, so a misspelt optional key
// is reported instead of being silently ignored.
void CheckKeys(const Document& d, const json& object, const std::string& pointer,
               const ContentLocation& where, std::initializer_list<std::string_view> keys) {
  for (const auto& [key, value] : object.items()) {
    bool known = false;
    for (std::string_view k : keys) known = known || k == key;
    if (!known) {
      std::vector<std::string> names(keys.begin(), keys.end());
      Fail(d, pointer + "/" + EscapePointer(key), where,
           "unknown key \"" + key + "\" (expected one of: " + Join(names) + ")");
    }
  }
}

glm::vec3 Vec3(const Document& d, const json& value, const std::string& pointer,
               const ContentLocation& where, const char* what) {
  if (!value.is_array() || value.size() != 3 ||
      !std::all_of(value.begin(), value.end(), [](const json& v) { return v.is_number(); }))
    Fail(d, pointer, where,
         std::string("\"") + what + "\" must be a list of 3 numbers, found " + Describe(value));
  const glm::vec3 result(value[0].get<float>(), value[1].get<float>(), value[2].get<float>());
  // Checked after the narrowing to float: 1e39 is a valid JSON number and fits a double, but it is
  // beyond the range of a float.
  if (!std::isfinite(result.x) || !std::isfinite(result.y) || !std::isfinite(result.z))
    Fail(d, pointer, where, std::string("\"") + what + "\" is out of range");
  return result;
}

}  // namespace

Loader::Loader(Scene& scene, fs::path contentDir)
    : scene_(scene), contentDir_(std::move(contentDir)) {}

Loader::~Loader() = default;

void Loader::LoadScene(std::unique_ptr<Document> doc) {
  const Document& d = Keep(std::move(doc));
  const json& root = d.root;
  if (!root.is_object()) Fail(d, "", {}, "a scene file is an object with \"objects\"");
  CheckKeys(d, root, "", {}, {"objects"});
  auto& scope = NewScope(d, false);
  // A scene without "objects" is accepted and builds nothing.
  if (auto it = root.find("objects"); it != root.end()) {
    if (!it->is_array()) Fail(d, "/objects", {}, "\"objects\" must be a list");
    for (std::size_t i = 0; i < it->size(); ++i) {
      // The empty template name makes this an ordinary scene object, which must carry its own
      // "name".
      GameObject& object =
          BuildObject(scope, (*it)[i], "/objects/" + std::to_string(i), nullptr, "", "");
      scope.roots.push_back(&object);
    }
  }
}

// Looks in the scene's TemplateCache first, so later references to the same name share one
// template object, even from another Loader on that scene. A null entry counts as a miss and the
// file is built again. The returned object may still have unresolved references until Finish has
// run.
GameObject& Loader::Template(const std::string& name, const Document* fromDoc,
                             const std::string& fromPointer, const ContentLocation& from) {
  TemplateCache& cache = scene_.System<TemplateCache>();
  if (auto it = cache.templates.find(name); it != cache.templates.end() && it->second)
    return *it->second;
  // With a document at hand the error gets the line and column of the reference that named the
  // template; without one, only what the caller put in from.
  auto fail = [&](const std::string& problem) -> GameObject& {
    if (fromDoc) Fail(*fromDoc, fromPointer, from, problem);
    throw ContentError(from, problem);
  };
  // The name becomes a single file name under templates, so separators and the dot names are
  // refused before any path is made from it.
  if (name.empty() || name.find_first_of("/\\") != std::string::npos || name == "." || name == "..")
    return fail("\"" + name + "\" is not a template name");
  const fs::path file = contentDir_ / "templates" / (name + ".json");
  // Even a plain name can be a symbolic link that leads elsewhere, which the test on the name
  // cannot see.
  if (!InsideContent(contentDir_, file))
    return fail("template \"" + name + "\": " + OutsideMessage(file));
  std::string text;
  if (!ReadFile(file, text, kMaxDocumentBytes))
    return fail("missing template \"" + name + "\" (no file " + file.string() + ")");
  // The document is kept before anything is built from it, because the references queued during
  // the build hold pointers into its JSON.
  const Document& d = Keep(ParseDocument(std::move(text), file.string()));
  if (!d.root.is_object()) Fail(d, "", {}, "a template file is one object");
  auto& scope = NewScope(d, true);
  // The file's name stands in when the root has no "name" key, and being non-empty it also tells
  // BuildObject to create a template.
  GameObject& root = BuildObject(scope, d.root, "", nullptr, "", name);
  scope.roots.push_back(&root);
  // Entered only once the build has succeeded. A template that refers to itself does not recurse,
  // since the build merely queues the reference and Finish meets it when this entry exists.
  cache.templates[name] = &root;
  return root;
}

void Loader::Finish() {
  while (!links_.refs.empty()) {
    // Taken off the queue before it is resolved, because resolving may load a template whose own
    // references are appended to the same queue.
    PendingRef ref = std::move(links_.refs.front());
    links_.refs.pop_front();
    ref.access.set(ResolveReference(ref, *this));
  }
  // Runs after the queue is empty: a binding reads its target through a getter, which gives the
  // final target only once every reference is set. Bindings from templates loaded in the loop are
  // included.
  for (const PendingAction& binding : links_.actions) CheckActionBinding(binding);
}

// The document sits behind a unique_ptr, so the returned reference stays valid when docs_ grows.
const Document& Loader::Keep(std::unique_ptr<Document> doc) {
  docs_.push_back(std::move(doc));
  return *docs_.back();
}

// Scopes are heap-allocated for the same reason: each PendingRef keeps the address of its scope
// while later templates add more.
Scope& Loader::NewScope(const Document& doc, bool isTemplate) {
  scopes_.push_back(std::make_unique<Scope>());
  scopes_.back()->doc = &doc;
  scopes_.back()->isTemplate = isTemplate;
  return *scopes_.back();
}

// Builds one object, then its components, then its children by recursion. A non-empty templateName
// marks the root of a template, which is created without a parent; children are passed an empty
// one and so need a "name" of their own.
GameObject& Loader::BuildObject(Scope& scope, const json& node, const std::string& pointer,
                                Transform* parent, const std::string& parentPath,
                                const std::string& templateName) {
  const Document& d = *scope.doc;
  // Until the name is known, errors give the parent's path.
  ContentLocation where;
  where.object = parentPath;
  if (!node.is_object())
    Fail(d, pointer, where, "an object must be a JSON object, found " + Describe(node));
  std::string name = templateName;
  if (auto it = node.find("name"); it != node.end()) {
    if (!it->is_string()) Fail(d, pointer + "/name", where, "\"name\" must be a string");
    name = it->get<std::string>();
  } else if (name.empty()) {
    Fail(d, pointer, where, "an object needs a \"name\"");
  }
  // The slash separates names in object paths: an object called "A/B" could not be told from a
  // child B of A.
  if (name.empty() || name.find('/') != std::string::npos)
    Fail(d, pointer + "/name", where,
         "\"" + name + "\" cannot be an object name (empty, or with a '/')");
  where.object = parentPath.empty() ? name : parentPath + "/" + name;
  CheckKeys(d, node, pointer, where,
            {"name", "tag", "layer", "active", "position", "rotation", "scale", "components",
             "children"});

  GameObject& object =
      !templateName.empty() ? scene_.CreateTemplate(name) : scene_.CreateObject(name, parent);
  if (auto it = node.find("tag"); it != node.end()) {
    if (!it->is_string()) Fail(d, pointer + "/tag", where, "\"tag\" must be a string");
    object.tag(it->get<std::string>());
  }
  if (auto it = node.find("layer"); it != node.end()) {
    // The range is tested on 64 bits before the narrowing to int; otherwise 4294967296 could turn
    // into 0 and pass as a layer.
    if (!it->is_number_integer() || it->get<std::int64_t>() < 0 || it->get<std::int64_t>() > 31)
      Fail(d, pointer + "/layer", where, "\"layer\" must be an integer from 0 to 31");
    object.layer(it->get<int>());
  }
  if (auto it = node.find("active"); it != node.end()) {
    if (!it->is_boolean()) Fail(d, pointer + "/active", where, "\"active\" must be true or false");
    object.SetActive(it->get<bool>());
  }
  Transform& t = object.transform();
  if (auto it = node.find("position"); it != node.end())
    t.localPosition(Vec3(d, *it, pointer + "/position", where, "position"));
  if (auto it = node.find("rotation"); it != node.end())
    t.localEulerAngles(Vec3(d, *it, pointer + "/rotation", where, "rotation"));
  if (auto it = node.find("scale"); it != node.end())
    t.localScale(Vec3(d, *it, pointer + "/scale", where, "scale"));

  if (auto it = node.find("components"); it != node.end()) {
    if (!it->is_array()) Fail(d, pointer + "/components", where, "\"components\" must be a list");
    for (std::size_t i = 0; i < it->size(); ++i)
      BuildComponent(scope, object, (*it)[i], pointer + "/components/" + std::to_string(i), where);
  }
  if (auto it = node.find("children"); it != node.end()) {
    if (!it->is_array()) Fail(d, pointer + "/children", where, "\"children\" must be a list");
    for (std::size_t i = 0; i < it->size(); ++i)
      BuildObject(scope, (*it)[i], pointer + "/children/" + std::to_string(i), &t, where.object,
                  "");
  }
  return object;
}

// The location is taken by value, so the component name set here does not stay in the caller's
// errors about the next component or child.
void Loader::BuildComponent(Scope& scope, GameObject& object, const json& node,
                            const std::string& pointer, ContentLocation where) {
  const Document& d = *scope.doc;
  if (!node.is_object())
    Fail(d, pointer, where, "a component must be an object with \"type\" and \"fields\"");
  CheckKeys(d, node, pointer, where, {"type", "fields"});
  auto type = node.find("type");
  // A missing "type" is reported at the component, as it has no position of its own; one that is
  // not a string, at its value.
  if (type == node.end() || !type->is_string())
    Fail(d, type == node.end() ? pointer : pointer + "/type", where,
         "a component needs a \"type\" string");
  const std::string typeName = type->get<std::string>();
  const ComponentType* registered = ComponentRegistry::Get().Find(typeName);
  if (!registered) Fail(d, pointer + "/type", where, "unknown component type \"" + typeName + "\"");
  if (registered->type == std::type_index(typeid(Transform)))
    Fail(d, pointer + "/type", where,
         "the Transform is set by the object's position, rotation and scale");
  where.component = typeName;
  // Attached before its fields are read, so the component already belongs to its object when Visit
  // runs.
  Component& component = object.Attach(registered->create());
  // Stays null when "fields" is absent; the FieldLoader then skips every field and the component
  // keeps its defaults.
  const json* fields = nullptr;
  if (auto it = node.find("fields"); it != node.end()) {
    if (!it->is_object()) Fail(d, pointer + "/fields", where, "\"fields\" must be an object");
    fields = &*it;
  }
  // The order is fixed: Visit takes the keys it knows, and only then can Finish tell which keys
  // were left over.
  FieldLoader loader(links_, contentDir_, d, scope, where, fields, pointer + "/fields");
  component.Visit(loader);
  loader.Finish();
}

}  // namespace engine::loading
