/*
 * Fills a component's fields from JSON while the component's Visit names them one after another. A
 * stack of frames mirrors the nesting of lists and records: Take finds the JSON value for the next
 * field in the top frame, and the Begin and End calls push and pop, so they must balance. Values
 * and enums are written at once, while non-null references and pairs of target and action go to
 * links_ for Loader::Finish. A field that is absent from the JSON leaves the component's default
 * untouched.
 */
#include "core/content/field_loader.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string_view>
#include <utility>
#include <variant>

#include "core/content/content_files.h"
#include "core/content/load_messages.h"

namespace engine::loading {

namespace fs = std::filesystem;

// Null fields start in a Skip frame, in which every Take comes back empty. The references passed
// in are stored, not copied, so their objects must outlive this loader.
FieldLoader::FieldLoader(PendingLinks& links, const fs::path& contentDir, const Document& doc,
                         const Scope& scope, ContentLocation where, const json* fields,
                         std::string pointer)
    : links_(links), contentDir_(contentDir), doc_(doc), scope_(scope), where_(std::move(where)) {
  Frame top;
  top.kind = fields ? Kind::Object : Kind::Skip;
  top.value = fields;
  top.pointer = std::move(pointer);
  frames_.push_back(std::move(top));
}

void FieldLoader::Fail(const Slot& slot, const std::string& problem) const {
  ContentLocation w = where_;
  w.field = slot.fieldPath;
  loading::Fail(doc_, slot.pointer, w, problem);
}

// Finds the value for the next field and both of its addresses: the pointer, which leads to the
// line and column, and the readable path. For element 0 of a list "onClick" and its "target", the
// pointer ends in "/onClick/0/target" and the path is "onClick[0].target". An empty slot means
// that the field keeps its default.
FieldLoader::Slot FieldLoader::Take(const char* name) {
  Frame& top = frames_.back();
  Slot slot;
  if (top.kind == Kind::Skip) return slot;
  if (top.kind == Kind::Array) {
    // List elements are matched by order of visiting, not by name.
    const std::size_t index = top.next++;
    if (index >= top.value->size()) return slot;  // a Visit that lists more than it was given
    slot.value = &(*top.value)[index];
    slot.pointer = top.pointer + "/" + std::to_string(index);
    slot.fieldPath = top.fieldPath + "[" + std::to_string(index) + "]";
    return slot;
  }
  assert(name && "only list elements are visited without a name");
  // Noted before the lookup, so the error for an unknown key lists the absent fields too.
  top.fieldNames.emplace_back(name);
  auto it = top.value->find(name);
  if (it == top.value->end()) return slot;
  top.used.insert(name);
  slot.value = &*it;
  slot.pointer = top.pointer + "/" + EscapePointer(name);
  slot.fieldPath = top.fieldPath.empty() ? name : top.fieldPath + "." + name;
  return slot;
}

// An absent list or record still gets a frame, of kind Skip, so that the matching End call has
// something to pop and the fields inside keep their defaults.
void FieldLoader::PushFrame(Kind kind, const Slot& slot) {
  Frame frame;
  frame.kind = slot.value ? kind : Kind::Skip;
  frame.value = slot.value;
  frame.pointer = slot.pointer;
  frame.fieldPath = slot.fieldPath;
  frames_.push_back(std::move(frame));
}

// The pointer type held in value selects the check. A wrong type or an out-of-range number throws
// before the field is written.
void FieldLoader::Value(const char* name, ValuePtr value) {
  Frame& frame = frames_.back();
  const bool isAction = frame.kind == Kind::Object && name && std::string_view(name) == "action" &&
                        std::holds_alternative<std::string*>(value);
  // Noted even when the JSON has no "action", so that a target without an action still reaches the
  // binding check with the field's default text.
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
          // The parser stores 5 as unsigned and -5 as signed, so each form is compared in its own
          // type. 3000000000 is refused here instead of wrapping to a negative int.
          const bool fits =
              v.is_number_unsigned()
                  ? v.get<std::uint64_t>() <= std::uint64_t{std::numeric_limits<int>::max()}
                  : v.get<std::int64_t>() >= std::numeric_limits<int>::min() &&
                        v.get<std::int64_t>() <= std::numeric_limits<int>::max();
          if (!fits) Fail(slot, "the integer " + v.dump() + " is out of range");
          *field = v.get<int>();
        } else if constexpr (std::is_same_v<T, float>) {
          // Integers are accepted too, so a float field may be written as 3.
          if (!v.is_number()) Fail(slot, "expected a number, found " + Describe(v));
          const float f = v.get<float>();
          if (!std::isfinite(f)) Fail(slot, "the number " + v.dump() + " is out of range");
          *field = f;
        } else if constexpr (std::is_same_v<T, std::string>) {
          if (!v.is_string()) Fail(slot, "expected a string, found " + Describe(v));
          *field = v.get<std::string>();
        } else if constexpr (std::is_same_v<T, glm::vec2> || std::is_same_v<T, glm::vec3> ||
                             std::is_same_v<T, glm::vec4>) {
          // Four floats hold the largest vector. The field is copied from them only when every
          // element has passed, so it is never half written.
          float out[4] = {};
          numbers(T::length(), out);
          for (int i = 0; i < T::length(); ++i) (*field)[i] = out[i];
        } else {
          static_assert(std::is_same_v<T, TextAsset>);
          if (!v.is_string()) Fail(slot, "expected the path of a text file, found " + Describe(v));
          const std::string path = v.get<std::string>();
          // Text resources come from the content folder and nowhere else.
          const fs::path relative(path);
          // A test on the text of the path alone: any ".." part is refused, even in "a/../b". The
          // root name matters on Windows, where "C:x" is not absolute and yet leaves the folder.
          const bool outside = path.empty() || relative.is_absolute() || relative.has_root_name() ||
                               std::any_of(relative.begin(), relative.end(),
                                           [](const fs::path& part) { return part == ".."; });
          if (outside)
            Fail(slot, "the text file \"" + path + "\" is not a path inside the content folder");
          const fs::path file = contentDir_ / path;
          // Catches symbolic links, which the test on the path's text cannot see.
          if (!InsideContent(contentDir_, file))
            Fail(slot, "the text file \"" + path + "\": " + OutsideMessage(file));
          std::string text;
          std::uintmax_t size = 0;
          {
            // ReadFile has the same limit, but its error names only the file; checking here gives
            // the object, component and field as well. When the size cannot be had, ReadFile
            // decides.
            std::error_code ec;
            size = fs::file_size(file, ec);
            if (!ec && size > kMaxTextBytes)
              Fail(slot, "the text file \"" + file.string() +
                             "\": " + TooLargeMessage(size, kMaxTextBytes));
          }
          if (!ReadFile(file, text, kMaxTextBytes))
            Fail(slot, "cannot read the text file \"" + file.string() + "\"");
          field->path = path;
          field->text = std::move(text);
        }
      },
      value);
}

// Only queues the reference, since the object it names may not be built yet. An explicit null is
// written at once, and an absent field is left alone.
void FieldLoader::Reference(const char* name, const RefAccess& ref) {
  Frame& frame = frames_.back();
  const bool isTarget = frame.kind == Kind::Object && name && std::string_view(name) == "target" &&
                        !ref.type.isGameObject;
  // Kept whether or not the JSON gives a target, so an action without one is still checked. The
  // getter is stored, not its result, because the target is not resolved yet.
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
  // The entry points into the document and at the scope, which must both stay alive until
  // Loader::Finish has resolved it.
  links_.refs.push_back(PendingRef{ref, slot.value, slot.pointer, std::move(where), &scope_});
}

// The stored number is the position in names, so their order has to match the enum's values: with
// Low and High, "High" stores 1. Case matters.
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
    // The list gets its final size before its elements are visited. An empty JSON list clears it,
    // while an absent one keeps its default elements.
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
  // The leftover keys are checked before the pop, since the frame holds the record of which were
  // used.
  CloseObjectFrame(frames_.back());
  frames_.pop_back();
}

void FieldLoader::Finish() {
  assert(frames_.size() == 1 && "a Visit left a list or record open");
  CloseObjectFrame(frames_.back());
}

// Any key that Visit did not ask for is an error at that key. Skip frames return first, so an
// absent record yields neither errors nor a binding.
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
  // Only a level whose Visit named both a component reference "target" and a string "action" is a
  // binding. If the JSON has no "action", errors point at the enclosing object instead.
  if (frame.hasTarget && frame.action) {
    ContentLocation where = where_;
    where.field = frame.fieldPath.empty() ? "action" : frame.fieldPath + ".action";
    links_.actions.push_back(
        PendingAction{frame.target, frame.targetGiven, frame.action,
                      frame.actionPointer.empty() ? frame.pointer : frame.actionPointer,
                      std::move(where), &doc_});
  }
}

}  // namespace engine::loading
