// Reading the "fields" of one component from its JSON object: each value is checked against the
// field's type and written at once; references and action bindings are noted for later, when
// every object of the load exists.
#pragma once

#include <cstddef>
#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "core/content/content_error.h"
#include "core/content/json_document.h"
#include "core/content/load_links.h"
#include "core/scene/fields.h"

namespace engine::loading {

// Writes the JSON "fields" of one component into its fields, as its Visit lists them. Values
// are written at once; references and action bindings go to links, which the loader resolves
// when every object exists. Text resources are read from contentDir.
class FieldLoader final : public FieldVisitor {
 public:
  FieldLoader(PendingLinks& links, const std::filesystem::path& contentDir, const Document& doc,
              const Scope& scope, ContentLocation where, const json* fields, std::string pointer);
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
  [[noreturn]] void Fail(const Slot& slot, const std::string& problem) const;

  PendingLinks& links_;
  const std::filesystem::path& contentDir_;
  const Document& doc_;
  const Scope& scope_;
  ContentLocation where_;
  std::vector<Frame> frames_;
};

}  // namespace engine::loading
