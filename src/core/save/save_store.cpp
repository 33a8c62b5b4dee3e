// The save store's public face: typed reads and writes of values in memory, the current store,
// and the calls that reach the file (save_store_impl.h says which file does what).
#include "core/save/save_store.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <vector>

#include "core/save/save_preferences.h"
#include "core/save/save_store_impl.h"

namespace engine {
namespace {

using saving::Kind;
using saving::Value;

// The clock's zero point is arbitrary, so only differences between two readings mean anything.
// Tick() and SteadyNow() both read it here, so a caller may mix them without the schedule seeing
// time go backwards.
double SteadySeconds() {
  using Clock = std::chrono::steady_clock;
  return std::chrono::duration<double>(Clock::now().time_since_epoch()).count();
}

}  // namespace

SaveStore::SaveStore() : impl_(std::make_shared<Impl>()) {}

// Delegating first means impl_ exists before the body fills it in. The settings and path must be
// in place before Open(), which takes the lock and loads the file by them.
SaveStore::SaveStore(const std::filesystem::path& file, SaveStoreSettings settings) : SaveStore() {
  impl_->settings = settings;
  impl_->path = file;
  impl_->Open();
}

// Closes explicitly instead of leaving it to the release of impl_: a preferences backend may still
// share that state and would keep the file open.
SaveStore::~SaveStore() { impl_->Close(); }

int SaveStore::GetInt(std::string_view key, int defaultValue) const {
  const Value* value = impl_->Read(key, Kind::kInt);
  return value ? value->i : defaultValue;
}

// Float keys are held as doubles, so this narrows: a stored 16777217 comes back as 16777216.
// Writing that result back would lose the difference; GetDouble keeps it.
float SaveStore::GetFloat(std::string_view key, float defaultValue) const {
  const Value* value = impl_->Read(key, Kind::kFloat);
  return value ? static_cast<float>(value->f) : defaultValue;
}

double SaveStore::GetDouble(std::string_view key, double defaultValue) const {
  const Value* value = impl_->Read(key, Kind::kFloat);
  return value ? value->f : defaultValue;
}

bool SaveStore::GetBool(std::string_view key, bool defaultValue) const {
  const Value* value = impl_->Read(key, Kind::kBool);
  return value ? value->b : defaultValue;
}

std::vector<int> SaveStore::GetIntList(std::string_view key,
                                       const std::vector<int>& defaultValue) const {
  const Value* value = impl_->Read(key, Kind::kIntList);
  return value ? value->list : defaultValue;
}

void SaveStore::SetInt(std::string_view key, int value) {
  auto& node = impl_->Slot(key);
  Value& slot = node.second;
  // The kind is compared as well as the number, because DeleteKey leaves the old number in place:
  // after 5 is deleted, setting 5 again finds kNone and is still marked dirty.
  if (slot.kind == Kind::kInt && slot.i == value) return;
  slot.kind = Kind::kInt;
  slot.i = value;
  slot.list.clear();
  // Clears the record of mismatched reads already logged, so a wrong-typed read of the new value
  // is reported again.
  slot.warned = 0;
  impl_->MarkDirty(node);
}

void SaveStore::SetFloat(std::string_view key, float value) {
  // Widening keeps the float's rounding: 0.1f is stored as about 0.100000001, so a later SetDouble
  // of 0.1 counts as a change.
  SetDouble(key, static_cast<double>(value));
}

void SaveStore::SetDouble(std::string_view key, double value) {
  auto& node = impl_->Slot(key);
  Value& slot = node.second;
  // Compared as bits: a NaN written twice is unchanged, and 0 and -0 differ.
  if (slot.kind == Kind::kFloat && std::memcmp(&slot.f, &value, sizeof value) == 0) return;
  slot.kind = Kind::kFloat;
  slot.f = value;
  slot.list.clear();
  slot.warned = 0;
  impl_->MarkDirty(node);
}

void SaveStore::SetBool(std::string_view key, bool value) {
  auto& node = impl_->Slot(key);
  Value& slot = node.second;
  if (slot.kind == Kind::kBool && slot.b == value) return;
  slot.kind = Kind::kBool;
  slot.b = value;
  slot.list.clear();
  slot.warned = 0;
  impl_->MarkDirty(node);
}

void SaveStore::SetIntList(std::string_view key, const std::vector<int>& value) {
  auto& node = impl_->Slot(key);
  Value& slot = node.second;
  if (slot.kind == Kind::kIntList && slot.list == value) return;
  slot.kind = Kind::kIntList;
  slot.list = value;
  slot.warned = 0;
  impl_->MarkDirty(node);
}

// A deleted key keeps its node with kind kNone, so finding the node does not prove that the key
// holds a value.
bool SaveStore::HasKey(std::string_view key) const {
  const auto* node = impl_->values.Find(key);
  return node && node->second.kind != Kind::kNone;
}

// Marks the node kNone instead of removing it, since the dirty list holds pointers to nodes.
// Deleting an absent or already deleted key marks nothing.
void SaveStore::DeleteKey(std::string_view key) {
  auto* node = impl_->values.Find(key);
  if (!node || node->second.kind == Kind::kNone) return;
  node->second.kind = Kind::kNone;
  node->second.list.clear();
  node->second.warned = 0;
  impl_->MarkDirty(*node);
}

void SaveStore::Tick(double nowSeconds) { impl_->Tick(nowSeconds); }
void SaveStore::Tick() { impl_->Tick(SteadySeconds()); }
double SaveStore::SteadyNow() { return SteadySeconds(); }
bool SaveStore::Flush() { return impl_->Commit(); }
bool SaveStore::Close() { return impl_->Close(); }

bool SaveStore::HasFile() const { return impl_->db != nullptr; }
bool SaveStore::InUseElsewhere() const { return impl_->inUse; }
const std::string& SaveStore::ForeignReason() const { return impl_->foreign; }
const std::filesystem::path& SaveStore::Path() const { return impl_->path; }
std::int64_t SaveStore::Commits() const { return impl_->commits; }
std::int64_t SaveStore::Backups() const { return impl_->backups; }

// Passes on shared ownership of impl_, which lets the backend outlive this object.
std::unique_ptr<PreferencesBackend> SaveStore::MakePreferencesBackend() {
  return saving::MakeSavePreferences(impl_);
}

}  // namespace engine
