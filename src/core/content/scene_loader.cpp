#include "core/content/scene_loader.h"

#include <cxxabi.h>

#include <algorithm>
#include <cassert>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <deque>
#include <fstream>
#include <iterator>
#include <limits>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <unordered_map>
#include <vector>

#include "core/scene/fields.h"
#include "core/scene/game_object.h"
#include "core/scene/registry.h"
#include "core/scene/scene.h"
#include "core/scene/scene_manager.h"
#include "core/scene/transform.h"

namespace engine {
namespace {

namespace fs = std::filesystem;
using json = nlohmann::json;

// ---- documents with positions -------------------------------------------------------------------
//
// nlohmann-json keeps no positions once a value is parsed, so the document is built through its
// SAX interface while an iterator notes how far the lexer has read. Each value is then known by
// its JSON pointer ("/objects/0/components/1/fields/speed"), and the pointer gives the line and
// column of its key (members) or of its first character (array elements).

struct Document {
  std::string file;  // as messages name it
  std::string text;
  json root;
  std::unordered_map<std::string, std::size_t> offsets;

  void Locate(const std::string& pointer, ContentLocation& where) const {
    where.file = file;
    auto it = offsets.find(pointer);
    const std::size_t offset = it != offsets.end() ? it->second : 0;
    LineColumn(offset, where.line, where.column);
  }
  void LineColumn(std::size_t offset, int& line, int& column) const {
    line = 1;
    column = 1;
    for (std::size_t i = 0; i < offset && i < text.size(); ++i) {
      if (text[i] == '\n') {
        ++line;
        column = 1;
      } else {
        ++column;
      }
    }
  }
};

std::string EscapePointer(std::string_view key) {
  std::string out;
  for (char c : key) {
    if (c == '~')
      out += "~0";
    else if (c == '/')
      out += "~1";
    else
      out += c;
  }
  return out;
}

// An input iterator over the text that records the last character the lexer read.
struct TrackingIterator {
  using iterator_category = std::input_iterator_tag;
  using value_type = char;
  using difference_type = std::ptrdiff_t;
  using pointer = const char*;
  using reference = const char&;

  const char* at = nullptr;
  const char** last = nullptr;

  const char& operator*() const {
    *last = at;
    return *at;
  }
  TrackingIterator& operator++() {
    ++at;
    return *this;
  }
  TrackingIterator operator++(int) {
    TrackingIterator before = *this;
    ++at;
    return before;
  }
  bool operator==(const TrackingIterator& other) const { return at == other.at; }
  bool operator!=(const TrackingIterator& other) const { return at != other.at; }
};

class DocumentBuilder {
 public:
  using number_integer_t = json::number_integer_t;
  using number_unsigned_t = json::number_unsigned_t;
  using number_float_t = json::number_float_t;
  using string_t = json::string_t;
  using binary_t = json::binary_t;

  DocumentBuilder(Document& doc, const char** last) : doc_(doc), last_(last) {}

  bool null() { return Put(json(nullptr), false); }
  bool boolean(bool value) { return Put(json(value), false); }
  bool number_integer(number_integer_t value) { return Put(json(value), false); }
  bool number_unsigned(number_unsigned_t value) { return Put(json(value), false); }
  bool number_float(number_float_t value, const string_t&) { return Put(json(value), false); }
  bool string(string_t& value) { return Put(json(std::move(value)), false); }
  bool binary(binary_t& value) { return Put(json::binary(std::move(value)), false); }
  bool start_object(std::size_t) { return Put(json::object(), true); }
  bool start_array(std::size_t) { return Put(json::array(), true); }
  bool end_object() {
    levels_.pop_back();
    return true;
  }
  bool end_array() {
    levels_.pop_back();
    return true;
  }
  bool key(string_t& name) {
    Level& top = levels_.back();
    const std::size_t start = TokenStart();
    if (top.value->contains(name)) {
      error_ = "the key \"" + name + "\" appears twice";
      errorOffset_ = start;
      return false;
    }
    key_ = name;
    keyPointer_ = top.pointer + "/" + EscapePointer(name);
    doc_.offsets[keyPointer_] = start;
    return true;
  }
  bool parse_error(std::size_t position, const std::string&, const json::exception& e) {
    // nlohmann's text starts "[json.exception.parse_error.101] parse error at line 3, column 5: ".
    std::string message = e.what();
    const std::size_t column = message.find("column ");
    if (column != std::string::npos) {
      const std::size_t colon = message.find(": ", column);
      if (colon != std::string::npos) message = message.substr(colon + 2);
    }
    error_ = "invalid JSON: " + message;
    errorOffset_ = position > 0 ? position - 1 : 0;
    return false;
  }

  const std::string& error() const { return error_; }
  std::size_t errorOffset() const { return errorOffset_; }

 private:
  struct Level {
    json* value;
    std::string pointer;
    std::size_t next = 0;  // arrays: index of the next element
  };

  bool Put(json value, bool container) {
    json* target = nullptr;
    std::string pointer;
    if (levels_.empty()) {
      doc_.root = std::move(value);
      target = &doc_.root;
      doc_.offsets[""] = TokenStart();
    } else if (Level& top = levels_.back(); top.value->is_array()) {
      pointer = top.pointer + "/" + std::to_string(top.next++);
      doc_.offsets[pointer] = TokenStart();
      top.value->push_back(std::move(value));
      target = &top.value->back();
    } else {
      pointer = keyPointer_;
      target = &((*top.value)[key_] = std::move(value));
    }
    // A container's address is stable while it is being filled: its parent does not grow
    // again until the container is complete.
    if (container) levels_.push_back(Level{target, std::move(pointer), 0});
    return true;
  }

  // Offset of the first character of the token that the lexer has just read. Strings and
  // brackets end exactly at the last character read; a number is followed by one more.
  std::size_t TokenStart() const {
    const std::string& text = doc_.text;
    if (!*last_ || text.empty()) return 0;
    std::size_t i = static_cast<std::size_t>(*last_ - text.data());
    if (i >= text.size()) i = text.size() - 1;
    if (text[i] == '"') {
      while (i > 0) {
        --i;
        if (text[i] != '"') continue;
        std::size_t slashes = 0;
        while (slashes < i && text[i - 1 - slashes] == '\\') ++slashes;
        if (slashes % 2 == 0) return i;
      }
      return 0;
    }
    if (text[i] == '{' || text[i] == '[') return i;
    auto inToken = [](char c) {
      return std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '+' || c == '.';
    };
    if (!inToken(text[i]) && i > 0) --i;
    while (i > 0 && inToken(text[i - 1])) --i;
    return i;
  }

  Document& doc_;
  const char** last_;
  std::vector<Level> levels_;
  std::string key_;
  std::string keyPointer_;
  std::string error_;
  std::size_t errorOffset_ = 0;
};

std::unique_ptr<Document> ParseDocument(std::string text, std::string file) {
  auto doc = std::make_unique<Document>();
  doc->file = std::move(file);
  doc->text = std::move(text);
  const char* last = nullptr;
  DocumentBuilder builder(*doc, &last);
  const char* begin = doc->text.data();
  const bool ok = json::sax_parse(TrackingIterator{begin, &last},
                                  TrackingIterator{begin + doc->text.size(), &last}, &builder,
                                  json::input_format_t::json, true, /*ignore_comments=*/true);
  if (!ok) {
    ContentLocation where;
    where.file = doc->file;
    doc->LineColumn(builder.errorOffset(), where.line, where.column);
    throw ContentError(where, builder.error().empty() ? "invalid JSON" : builder.error());
  }
  return doc;
}

ContentLocation InFile(std::string file) {
  ContentLocation where;
  where.file = std::move(file);
  return where;
}

bool ReadFile(const fs::path& path, std::string& text) {
  std::error_code ec;
  if (!fs::is_regular_file(path, ec)) return false;
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::ostringstream buffer;
  buffer << in.rdbuf();
  text = buffer.str();
  return true;
}

std::unique_ptr<Document> LoadDocument(const fs::path& path) {
  std::string text;
  if (!ReadFile(path, text)) throw ContentError(InFile(path.string()), "cannot open the file");
  return ParseDocument(std::move(text), path.string());
}

std::string Describe(const json& value) {
  if (value.is_number_integer()) return "an integer";
  if (value.is_number()) return "a number";
  switch (value.type()) {
    case json::value_t::null:
      return "null";
    case json::value_t::boolean:
      return "true/false";
    case json::value_t::string:
      return "a string";
    case json::value_t::array:
      return "a list";
    case json::value_t::object:
      return "an object";
    default:
      return value.type_name();
  }
}

std::string Join(const std::vector<std::string>& names) {
  std::string out;
  for (const auto& n : names) out += (out.empty() ? "" : ", ") + n;
  return out;
}

// The name a designer knows a type by: its registered name, else the C++ name.
std::string TypeName(const std::type_info& type) {
  if (const ComponentType* t = ComponentRegistry::Get().Find(type)) return t->name;
  if (type == typeid(GameObject)) return "GameObject";
  int status = 0;
  char* demangled = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
  std::string name = status == 0 && demangled ? demangled : type.name();
  std::free(demangled);
  for (const char* prefix : {"engine::", "game::"})
    if (name.rfind(prefix, 0) == 0) name = name.substr(std::string_view(prefix).size());
  return name;
}

// ---- the per-scene template cache
// -----------------------------------------------------------------

class TemplateCache final : public SceneSystem {
 public:
  static constexpr int kPhase = FramePhase::Passive;
  explicit TemplateCache(Scene&) {}
  void Step(float) override {}
  std::map<std::string, Ref<GameObject>, std::less<>> templates;
};

// ---- the loader ---------------------------------------------------------------------------------

// Where reference paths resolve: the top-level objects of one scene file or one template.
struct Scope {
  const Document* doc = nullptr;
  std::vector<GameObject*> roots;
  bool isTemplate = false;
};

struct PendingRef {
  RefAccess access;
  const json* value;
  std::string pointer;
  ContentLocation where;  // object, component and field; file and line come from pointer
  const Scope* scope;
};

struct PendingAction {
  std::function<Object*()> target;
  bool targetGiven;
  const std::string* action;  // the field itself, read once references are resolved
  std::string pointer;
  ContentLocation where;
  const Document* doc;
};

[[noreturn]] void Fail(const Document& doc, const std::string& pointer, ContentLocation where,
                       const std::string& problem) {
  doc.Locate(pointer, where);
  throw ContentError(std::move(where), problem);
}

class Loader;

// Writes the JSON "fields" of one component into its fields, as its Visit lists them. Values
// are written at once; references are handed to the loader, which resolves them when every
// object exists.
class FieldLoader final : public FieldVisitor {
 public:
  FieldLoader(Loader& loader, const Document& doc, const Scope& scope, ContentLocation where,
              const json* fields, std::string pointer);
  // Checks the keys that no field took, once Visit has returned.
  void Finish();

  void Value(const char* name, ValuePtr value) override;
  void Reference(const char* name, const RefAccess& ref) override;
  void Enum(const char* name, int& value, const std::vector<const char*>& names) override;
  void BeginList(const char* name, std::size_t size,
                 const std::function<void(std::size_t)>& resize) override;
  void EndList() override { frames_.pop_back(); }
  void BeginRecord(const char* name) override;
  void EndRecord() override;

 private:
  enum class Kind { Object, Array, Skip };
  struct Frame {
    Kind kind = Kind::Skip;
    const json* value = nullptr;
    std::string pointer;
    std::string fieldPath;
    std::size_t next = 0;
    std::vector<std::string> fieldNames;  // every field Visit named at this level
    std::set<std::string, std::less<>> used;
    // An action binding: a component reference "target" and a text "action".
    bool hasTarget = false;
    bool targetGiven = false;
    std::function<Object*()> target;
    const std::string* action = nullptr;
    std::string actionPointer;
  };
  struct Slot {
    const json* value = nullptr;  // nullptr: absent, keep the default
    std::string pointer;
    std::string fieldPath;
  };

  Slot Take(const char* name);
  void PushFrame(Kind kind, const Slot& slot);
  void CloseObjectFrame(const Frame& frame);
  [[noreturn]] void Fail(const Slot& slot, const std::string& problem) const {
    ContentLocation w = where_;
    w.field = slot.fieldPath;
    engine::Fail(doc_, slot.pointer, w, problem);
  }

  Loader& loader_;
  const Document& doc_;
  const Scope& scope_;
  ContentLocation where_;
  std::vector<Frame> frames_;
};

class Loader {
 public:
  Loader(Scene& scene, fs::path contentDir) : scene_(scene), contentDir_(std::move(contentDir)) {}

  void LoadScene(std::unique_ptr<Document> doc) {
    const Document& d = Keep(std::move(doc));
    const json& root = d.root;
    if (!root.is_object()) engine::Fail(d, "", {}, "a scene file is an object with \"objects\"");
    CheckKeys(d, root, "", {}, {"objects"});
    auto& scope = NewScope(d, false);
    if (auto it = root.find("objects"); it != root.end()) {
      if (!it->is_array()) engine::Fail(d, "/objects", {}, "\"objects\" must be a list");
      for (std::size_t i = 0; i < it->size(); ++i) {
        GameObject& object =
            BuildObject(scope, (*it)[i], "/objects/" + std::to_string(i), nullptr, "", "");
        scope.roots.push_back(&object);
      }
    }
  }

  GameObject& Template(const std::string& name, const Document* fromDoc,
                       const std::string& fromPointer, const ContentLocation& from) {
    TemplateCache& cache = scene_.System<TemplateCache>();
    if (auto it = cache.templates.find(name); it != cache.templates.end() && it->second)
      return *it->second;
    auto fail = [&](const std::string& problem) -> GameObject& {
      if (fromDoc) engine::Fail(*fromDoc, fromPointer, from, problem);
      throw ContentError(from, problem);
    };
    if (name.empty() || name.find_first_of("/\\") != std::string::npos || name == "." ||
        name == "..")
      return fail("\"" + name + "\" is not a template name");
    const fs::path file = contentDir_ / "templates" / (name + ".json");
    std::string text;
    if (!ReadFile(file, text))
      return fail("missing template \"" + name + "\" (no file " + file.string() + ")");
    const Document& d = Keep(ParseDocument(std::move(text), file.string()));
    if (!d.root.is_object()) engine::Fail(d, "", {}, "a template file is one object");
    auto& scope = NewScope(d, true);
    GameObject& root = BuildObject(scope, d.root, "", nullptr, "", name);
    scope.roots.push_back(&root);
    cache.templates[name] = &root;
    return root;
  }

  void AddReference(PendingRef ref) { refs_.push_back(std::move(ref)); }
  void AddAction(PendingAction action) { actions_.push_back(std::move(action)); }

  // Resolves every reference (loading the templates they name, whose own references join the
  // queue), then checks the action bindings against their resolved targets.
  void Finish() {
    while (!refs_.empty()) {
      PendingRef ref = std::move(refs_.front());
      refs_.pop_front();
      ref.access.set(Resolve(ref));
    }
    const ComponentRegistry& registry = ComponentRegistry::Get();
    for (const PendingAction& a : actions_) {
      auto* target = dynamic_cast<Component*>(a.target());
      if (!target) {
        if (a.targetGiven || !a.action->empty())
          engine::Fail(*a.doc, a.pointer, a.where,
                       "the action \"" + *a.action + "\" has no target");
        continue;
      }
      const ComponentType* type = registry.Find(typeid(*target));
      if (!type || !type->actions.contains(*a.action)) {
        std::vector<std::string> known;
        if (type)
          for (const auto& [n, f] : type->actions) known.push_back(n);
        engine::Fail(
            *a.doc, a.pointer, a.where,
            "unknown action \"" + *a.action + "\" of " + TypeName(typeid(*target)) +
                (known.empty() ? " (it has no actions)" : " (its actions: " + Join(known) + ")"));
      }
    }
  }

  const fs::path& contentDir() const { return contentDir_; }

 private:
  const Document& Keep(std::unique_ptr<Document> doc) {
    docs_.push_back(std::move(doc));
    return *docs_.back();
  }
  Scope& NewScope(const Document& doc, bool isTemplate) {
    scopes_.push_back(std::make_unique<Scope>());
    scopes_.back()->doc = &doc;
    scopes_.back()->isTemplate = isTemplate;
    return *scopes_.back();
  }

  static void CheckKeys(const Document& d, const json& object, const std::string& pointer,
                        const ContentLocation& where,
                        std::initializer_list<std::string_view> keys) {
    for (const auto& [key, value] : object.items()) {
      bool known = false;
      for (std::string_view k : keys) known = known || k == key;
      if (!known) {
        std::vector<std::string> names(keys.begin(), keys.end());
        engine::Fail(d, pointer + "/" + EscapePointer(key), where,
                     "unknown key \"" + key + "\" (expected one of: " + Join(names) + ")");
      }
    }
  }

  static glm::vec3 Vec3(const Document& d, const json& value, const std::string& pointer,
                        const ContentLocation& where, const char* what) {
    if (!value.is_array() || value.size() != 3 ||
        !std::all_of(value.begin(), value.end(), [](const json& v) { return v.is_number(); }))
      engine::Fail(
          d, pointer, where,
          std::string("\"") + what + "\" must be a list of 3 numbers, found " + Describe(value));
    const glm::vec3 result(value[0].get<float>(), value[1].get<float>(), value[2].get<float>());
    if (!std::isfinite(result.x) || !std::isfinite(result.y) || !std::isfinite(result.z))
      engine::Fail(d, pointer, where, std::string("\"") + what + "\" is out of range");
    return result;
  }

  GameObject& BuildObject(Scope& scope, const json& node, const std::string& pointer,
                          Transform* parent, const std::string& parentPath,
                          const std::string& templateName) {
    const Document& d = *scope.doc;
    ContentLocation where;
    where.object = parentPath;
    if (!node.is_object())
      engine::Fail(d, pointer, where, "an object must be a JSON object, found " + Describe(node));
    std::string name = templateName;
    if (auto it = node.find("name"); it != node.end()) {
      if (!it->is_string()) engine::Fail(d, pointer + "/name", where, "\"name\" must be a string");
      name = it->get<std::string>();
    } else if (name.empty()) {
      engine::Fail(d, pointer, where, "an object needs a \"name\"");
    }
    if (name.empty() || name.find('/') != std::string::npos)
      engine::Fail(d, pointer + "/name", where,
                   "\"" + name + "\" cannot be an object name (empty, or with a '/')");
    where.object = parentPath.empty() ? name : parentPath + "/" + name;
    CheckKeys(d, node, pointer, where,
              {"name", "tag", "layer", "active", "position", "rotation", "scale", "components",
               "children"});

    GameObject& object =
        !templateName.empty() ? scene_.CreateTemplate(name) : scene_.CreateObject(name, parent);
    if (auto it = node.find("tag"); it != node.end()) {
      if (!it->is_string()) engine::Fail(d, pointer + "/tag", where, "\"tag\" must be a string");
      object.tag(it->get<std::string>());
    }
    if (auto it = node.find("layer"); it != node.end()) {
      if (!it->is_number_integer() || it->get<std::int64_t>() < 0 || it->get<std::int64_t>() > 31)
        engine::Fail(d, pointer + "/layer", where, "\"layer\" must be an integer from 0 to 31");
      object.layer(it->get<int>());
    }
    if (auto it = node.find("active"); it != node.end()) {
      if (!it->is_boolean())
        engine::Fail(d, pointer + "/active", where, "\"active\" must be true or false");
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
      if (!it->is_array())
        engine::Fail(d, pointer + "/components", where, "\"components\" must be a list");
      for (std::size_t i = 0; i < it->size(); ++i)
        BuildComponent(scope, object, (*it)[i], pointer + "/components/" + std::to_string(i),
                       where);
    }
    if (auto it = node.find("children"); it != node.end()) {
      if (!it->is_array())
        engine::Fail(d, pointer + "/children", where, "\"children\" must be a list");
      for (std::size_t i = 0; i < it->size(); ++i)
        BuildObject(scope, (*it)[i], pointer + "/children/" + std::to_string(i), &t, where.object,
                    "");
    }
    return object;
  }

  void BuildComponent(Scope& scope, GameObject& object, const json& node,
                      const std::string& pointer, ContentLocation where) {
    const Document& d = *scope.doc;
    if (!node.is_object())
      engine::Fail(d, pointer, where, "a component must be an object with \"type\" and \"fields\"");
    CheckKeys(d, node, pointer, where, {"type", "fields"});
    auto type = node.find("type");
    if (type == node.end() || !type->is_string())
      engine::Fail(d, type == node.end() ? pointer : pointer + "/type", where,
                   "a component needs a \"type\" string");
    const std::string typeName = type->get<std::string>();
    const ComponentType* registered = ComponentRegistry::Get().Find(typeName);
    if (!registered)
      engine::Fail(d, pointer + "/type", where, "unknown component type \"" + typeName + "\"");
    if (registered->type == std::type_index(typeid(Transform)))
      engine::Fail(d, pointer + "/type", where,
                   "the Transform is set by the object's position, rotation and scale");
    where.component = typeName;
    Component& component = object.Attach(registered->create());
    const json* fields = nullptr;
    if (auto it = node.find("fields"); it != node.end()) {
      if (!it->is_object())
        engine::Fail(d, pointer + "/fields", where, "\"fields\" must be an object");
      fields = &*it;
    }
    FieldLoader loader(*this, d, scope, where, fields, pointer + "/fields");
    component.Visit(loader);
    loader.Finish();
  }

  Object* Resolve(const PendingRef& ref) {
    const Document& d = *ref.scope->doc;
    const json& v = *ref.value;
    const RefType& type = ref.access.type;
    auto fail = [&](const std::string& pointer, const std::string& problem) {
      engine::Fail(d, pointer, ref.where, problem);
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
      if (hasObject == hasTemplate)
        fail(ref.pointer, "a reference names either an \"object\" or a \"template\"");
      const std::string key = hasObject ? "object" : "template";
      if (!v[key].is_string()) fail(ref.pointer + "/" + key, "\"" + key + "\" must be a string");
      const std::string name = v[key].get<std::string>();
      object = hasObject ? FindPath(*ref.scope, name, ref)
                         : &Template(name, &d, ref.pointer + "/template", ref.where);
      if (auto it = v.find("component"); it != v.end()) {
        if (!it->is_string()) fail(ref.pointer + "/component", "\"component\" must be a string");
        wanted = ComponentRegistry::Get().Find(it->get<std::string>());
        if (!wanted)
          fail(ref.pointer + "/component",
               "unknown component type \"" + it->get<std::string>() + "\"");
      }
    } else {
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
        if (std::type_index(typeid(*c)) != wanted->type) continue;
        if (!type.accepts(c.get()))
          fail(ref.pointer + "/component",
               "a " + wanted->name + " does not fit a reference to " + TypeName(*type.type));
        return c.get();
      }
      if (type.accepts(c.get())) return c.get();
    }
    engine::Fail(d, ref.pointer, ref.where,
                 "\"" + object->name() + "\" has no " +
                     (wanted ? wanted->name : TypeName(*type.type)) + " component");
  }

  GameObject* FindPath(const Scope& scope, const std::string& path, const PendingRef& ref) {
    const Document& d = *scope.doc;
    auto fail = [&](const std::string& problem) {
      engine::Fail(d, ref.pointer, ref.where, problem);
    };
    std::vector<std::string> names;
    std::size_t start = 0;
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
      walked += (walked.empty() ? "" : "/") + name;
      candidates.clear();
      for (Transform* child : found->transform().children())
        candidates.push_back(&child->gameObject());
    }
    return found;
  }

  Scene& scene_;
  fs::path contentDir_;
  std::vector<std::unique_ptr<Document>> docs_;
  std::vector<std::unique_ptr<Scope>> scopes_;
  std::deque<PendingRef> refs_;
  std::vector<PendingAction> actions_;

  friend class FieldLoader;
};

FieldLoader::FieldLoader(Loader& loader, const Document& doc, const Scope& scope,
                         ContentLocation where, const json* fields, std::string pointer)
    : loader_(loader), doc_(doc), scope_(scope), where_(std::move(where)) {
  Frame top;
  top.kind = fields ? Kind::Object : Kind::Skip;
  top.value = fields;
  top.pointer = std::move(pointer);
  frames_.push_back(std::move(top));
}

FieldLoader::Slot FieldLoader::Take(const char* name) {
  Frame& top = frames_.back();
  Slot slot;
  if (top.kind == Kind::Skip) return slot;
  if (top.kind == Kind::Array) {
    const std::size_t index = top.next++;
    if (index >= top.value->size()) return slot;  // a Visit that lists more than it was given
    slot.value = &(*top.value)[index];
    slot.pointer = top.pointer + "/" + std::to_string(index);
    slot.fieldPath = top.fieldPath + "[" + std::to_string(index) + "]";
    return slot;
  }
  assert(name && "only list elements are visited without a name");
  top.fieldNames.emplace_back(name);
  auto it = top.value->find(name);
  if (it == top.value->end()) return slot;
  top.used.insert(name);
  slot.value = &*it;
  slot.pointer = top.pointer + "/" + EscapePointer(name);
  slot.fieldPath = top.fieldPath.empty() ? name : top.fieldPath + "." + name;
  return slot;
}

void FieldLoader::PushFrame(Kind kind, const Slot& slot) {
  Frame frame;
  frame.kind = slot.value ? kind : Kind::Skip;
  frame.value = slot.value;
  frame.pointer = slot.pointer;
  frame.fieldPath = slot.fieldPath;
  frames_.push_back(std::move(frame));
}

void FieldLoader::Value(const char* name, ValuePtr value) {
  Frame& frame = frames_.back();
  const bool isAction = frame.kind == Kind::Object && name && std::string_view(name) == "action" &&
                        std::holds_alternative<std::string*>(value);
  if (isAction) frame.action = std::get<std::string*>(value);
  const Slot slot = Take(name);
  if (!slot.value) return;
  if (isAction) frames_.back().actionPointer = slot.pointer;
  const json& v = *slot.value;
  auto numbers = [&](std::size_t n, float* out) {
    if (!v.is_array() || v.size() != n ||
        !std::all_of(v.begin(), v.end(), [](const json& e) { return e.is_number(); }))
      Fail(slot, "expected a list of " + std::to_string(n) + " numbers, found " + Describe(v));
    for (std::size_t i = 0; i < n; ++i) {
      out[i] = v[i].get<float>();
      if (!std::isfinite(out[i])) Fail(slot, "the number " + v[i].dump() + " is out of range");
    }
  };
  std::visit(
      [&](auto* field) {
        using T = std::remove_pointer_t<decltype(field)>;
        if constexpr (std::is_same_v<T, bool>) {
          if (!v.is_boolean()) Fail(slot, "expected true or false, found " + Describe(v));
          *field = v.get<bool>();
        } else if constexpr (std::is_same_v<T, int>) {
          if (!v.is_number_integer()) Fail(slot, "expected an integer, found " + Describe(v));
          const bool fits =
              v.is_number_unsigned()
                  ? v.get<std::uint64_t>() <= std::uint64_t{std::numeric_limits<int>::max()}
                  : v.get<std::int64_t>() >= std::numeric_limits<int>::min() &&
                        v.get<std::int64_t>() <= std::numeric_limits<int>::max();
          if (!fits) Fail(slot, "the integer " + v.dump() + " is out of range");
          *field = v.get<int>();
        } else if constexpr (std::is_same_v<T, float>) {
          if (!v.is_number()) Fail(slot, "expected a number, found " + Describe(v));
          const float f = v.get<float>();
          if (!std::isfinite(f)) Fail(slot, "the number " + v.dump() + " is out of range");
          *field = f;
        } else if constexpr (std::is_same_v<T, std::string>) {
          if (!v.is_string()) Fail(slot, "expected a string, found " + Describe(v));
          *field = v.get<std::string>();
        } else if constexpr (std::is_same_v<T, glm::vec2> || std::is_same_v<T, glm::vec3> ||
                             std::is_same_v<T, glm::vec4>) {
          float out[4] = {};
          numbers(T::length(), out);
          for (int i = 0; i < T::length(); ++i) (*field)[i] = out[i];
        } else {
          static_assert(std::is_same_v<T, TextAsset>);
          if (!v.is_string()) Fail(slot, "expected the path of a text file, found " + Describe(v));
          const std::string path = v.get<std::string>();
          const fs::path file = loader_.contentDir() / path;
          std::string text;
          if (!ReadFile(file, text))
            Fail(slot, "cannot read the text file \"" + file.string() + "\"");
          field->path = path;
          field->text = std::move(text);
        }
      },
      value);
}

void FieldLoader::Reference(const char* name, const RefAccess& ref) {
  Frame& frame = frames_.back();
  const bool isTarget = frame.kind == Kind::Object && name && std::string_view(name) == "target" &&
                        !ref.type.isGameObject;
  if (isTarget) {
    frame.hasTarget = true;
    frame.target = ref.get;
  }
  const Slot slot = Take(name);
  if (!slot.value) return;
  if (slot.value->is_null()) {
    ref.set(nullptr);
    return;
  }
  if (isTarget) frames_.back().targetGiven = true;
  ContentLocation where = where_;
  where.field = slot.fieldPath;
  loader_.AddReference(PendingRef{ref, slot.value, slot.pointer, std::move(where), &scope_});
}

void FieldLoader::Enum(const char* name, int& value, const std::vector<const char*>& names) {
  const Slot slot = Take(name);
  if (!slot.value) return;
  std::vector<std::string> all(names.begin(), names.end());
  if (!slot.value->is_string())
    Fail(slot, "expected one of " + Join(all) + ", found " + Describe(*slot.value));
  const std::string text = slot.value->get<std::string>();
  for (std::size_t i = 0; i < names.size(); ++i) {
    if (text == names[i]) {
      value = static_cast<int>(i);
      return;
    }
  }
  Fail(slot, "unknown value \"" + text + "\" (one of: " + Join(all) + ")");
}

void FieldLoader::BeginList(const char* name, std::size_t,
                            const std::function<void(std::size_t)>& resize) {
  const Slot slot = Take(name);
  if (slot.value) {
    if (!slot.value->is_array()) Fail(slot, "expected a list, found " + Describe(*slot.value));
    resize(slot.value->size());
  }
  PushFrame(Kind::Array, slot);
}

void FieldLoader::BeginRecord(const char* name) {
  const Slot slot = Take(name);
  if (slot.value && !slot.value->is_object())
    Fail(slot, "expected an object of fields, found " + Describe(*slot.value));
  PushFrame(Kind::Object, slot);
}

void FieldLoader::EndRecord() {
  CloseObjectFrame(frames_.back());
  frames_.pop_back();
}

void FieldLoader::Finish() {
  assert(frames_.size() == 1 && "a Visit left a list or record open");
  CloseObjectFrame(frames_.back());
}

void FieldLoader::CloseObjectFrame(const Frame& frame) {
  if (frame.kind != Kind::Object) return;
  for (const auto& [key, value] : frame.value->items()) {
    if (frame.used.contains(key)) continue;
    Slot slot{&value, frame.pointer + "/" + EscapePointer(key),
              frame.fieldPath.empty() ? key : frame.fieldPath + "." + key};
    Fail(slot,
         "unknown field \"" + key + "\"" +
             (frame.fieldNames.empty() ? std::string(" (there are no fields here)")
                                       : " (the fields here: " + Join(frame.fieldNames) + ")"));
  }
  if (frame.hasTarget && frame.action) {
    ContentLocation where = where_;
    where.field = frame.fieldPath.empty() ? "action" : frame.fieldPath + ".action";
    loader_.AddAction(
        PendingAction{frame.target, frame.targetGiven, frame.action,
                      frame.actionPointer.empty() ? frame.pointer : frame.actionPointer,
                      std::move(where), &doc_});
  }
}

// Runs a load; on a throw, destroys every object made since it began, templates included.
template <class F>
void Transactional(Scene& scene, F&& load) {
  const std::size_t before = scene.objects().size();
  try {
    load();
  } catch (...) {
    std::vector<Ref<GameObject>> made;
    const auto& objects = scene.objects();
    for (std::size_t i = before; i < objects.size(); ++i)
      if (!objects[i]->transform().parent()) made.emplace_back(objects[i].get());
    for (const Ref<GameObject>& o : made)
      if (o) scene.Destroy(*o);
    throw;
  }
}

std::vector<SceneCheck>& SceneChecks() {
  static std::vector<SceneCheck> checks;
  return checks;
}

void RunSceneChecks(const Scene& scene, const std::string& file) {
  for (const SceneCheck& check : SceneChecks()) check(scene, file);
}

}  // namespace

void AddSceneCheck(SceneCheck check) { SceneChecks().push_back(std::move(check)); }

void LoadSceneJson(Scene& scene, std::string_view text, const std::string& fileName,
                   const fs::path& contentDir) {
  assert(!scene.started() && "a scene file loads into a scene that has not started");
  Transactional(scene, [&] {
    Loader loader(scene, contentDir);
    loader.LoadScene(ParseDocument(std::string(text), fileName));
    loader.Finish();
    RunSceneChecks(scene, fileName);
  });
}

void LoadSceneFile(Scene& scene, const fs::path& file, const fs::path& contentDir) {
  assert(!scene.started() && "a scene file loads into a scene that has not started");
  Transactional(scene, [&] {
    Loader loader(scene, contentDir);
    loader.LoadScene(LoadDocument(file));
    loader.Finish();
    RunSceneChecks(scene, file.string());
  });
}

void LoadSceneFile(Scene& scene, const fs::path& file) {
  LoadSceneFile(scene, file, FindContentDir(file));
}

GameObject& LoadTemplate(Scene& scene, const std::string& name, const fs::path& contentDir) {
  GameObject* result = nullptr;
  Transactional(scene, [&] {
    Loader loader(scene, contentDir);
    result = &loader.Template(name, nullptr, "", InFile("template " + name));
    loader.Finish();
  });
  return *result;
}

fs::path FindContentDir(const fs::path& file) {
  std::error_code ec;
  fs::path dir = fs::absolute(file, ec).parent_path();
  for (fs::path d = dir; !d.empty(); d = d.parent_path()) {
    if (fs::exists(d / "scenes.json", ec)) return d;
    if (d == d.parent_path()) break;
  }
  return dir;
}

void LoadSceneList(const fs::path& contentDir) {
  const std::unique_ptr<Document> doc = LoadDocument(contentDir / "scenes.json");
  const Document& d = *doc;
  if (!d.root.is_object() || !d.root.contains("scenes") || !d.root["scenes"].is_array())
    Fail(d, "", {}, "the scene list is an object with a list \"scenes\"");
  for (const auto& [key, value] : d.root.items())
    if (key != "scenes") Fail(d, "/" + EscapePointer(key), {}, "unknown key \"" + key + "\"");
  std::vector<SceneEntry> entries;
  const json& scenes = d.root["scenes"];
  for (std::size_t i = 0; i < scenes.size(); ++i) {
    const std::string pointer = "/scenes/" + std::to_string(i);
    const json& s = scenes[i];
    if (!s.is_object() || !s.contains("name") || !s["name"].is_string() || !s.contains("file") ||
        !s["file"].is_string())
      Fail(d, pointer, {}, "a scene entry is {\"name\": ..., \"file\": ...}");
    for (const auto& [key, value] : s.items())
      if (key != "name" && key != "file")
        Fail(d, pointer + "/" + EscapePointer(key), {}, "unknown key \"" + key + "\"");
    const fs::path file = contentDir / s["file"].get<std::string>();
    std::error_code ec;
    if (!fs::is_regular_file(file, ec))
      Fail(d, pointer + "/file", {}, "no scene file " + file.string());
    entries.push_back(SceneEntry{s["name"].get<std::string>(), [file, contentDir](Scene& scene) {
                                   LoadSceneFile(scene, file, contentDir);
                                 }});
  }
  SceneManager::SetSceneList(std::move(entries));
}

}  // namespace engine
