/*
 * Keeps a station's staff levels in memory and in the save store, and makes the staff again from
 * them. Start picks the list, the stored one before the seed, and starts a routine that hands one
 * level per step to SpawnStaff. Later, AddStaff and RemoveStaff change the list and write it whole
 * through SaveLevel. The restore itself writes nothing, since its levels are already listed.
 */
#include "kitchen/save_and_load.h"

#include <algorithm>

#include "agents/ai.h"
#include "core/save/save_store.h"
#include "core/save/scene_save.h"
#include "core/scene/fields.h"
#include "economy/saved_records.h"
#include "kitchen/build_controller.h"
#include "kitchen/chef_controller.h"
#include "kitchen/drag_manager.h"
#include "kitchen/staff_spawner.h"

namespace game {

void SaveAndLoad::Awake() { _controller = gameObject().GetComponent<BuildController>(); }

void SaveAndLoad::Start() { LoadStaffs(); }

void SaveAndLoad::AddStaff(ChefController& t) {
  levels.push_back(t.level);
  // At once, in the frame in which the staff member left a board cell or another roster.
  SaveLevel();
}

void SaveAndLoad::RemoveStaff(ChefController& t) {
  // Entries carry no identity, so the first equal level goes: removing a 2 from {2, 3, 2} leaves
  // {3, 2}. With no match nothing is written.
  auto it = std::find(levels.begin(), levels.end(), t.level);
  if (it == levels.end()) return;
  levels.erase(it);
  SaveLevel();
}

// A roster without a key keeps its list in memory only: an empty key would be shared by every
// such station.
void SaveAndLoad::SaveLevel() {
  if (!myKey.empty()) engine::SaveOf(scene()).SetIntList(myKey, levels);
}

void SaveAndLoad::LoadStaffs() {
  const engine::SaveStore& store = engine::SaveOf(scene());
  // Set ahead of the early return too, so HeldLevels answers from `levels` even when there was
  // nothing to restore.
  loaded_ = true;
  // The key's presence decides, not the list's length: a station saved with no staff stays empty
  // instead of getting its seed again.
  if (!myKey.empty() && store.HasKey(myKey)) {
    levels = store.GetIntList(myKey);
  } else if (!startLevels.empty()) {
    levels = startLevels;
  } else {
    return;
  }
  StartRoutine(LoadObje());
}

// The list is read anew at every step: placements and pickups between steps change it.
engine::Routine SaveAndLoad::LoadObje() {
  // An index, since an AddStaff during the wait may reallocate the vector and invalidate an
  // iterator.
  for (std::size_t i = 0; i < levels.size(); ++i) {
    RestoreOne(levels[i]);
    co_await engine::WaitForSeconds{kRestoreStep};
  }
}

void SaveAndLoad::RestoreOne(int level) {
  BuildController* station = _controller.Get();
  const engine::GameObject* staffTemplate = referanceObje.Get();
  // The level stays listed when nobody can be made, so a later write still keeps it.
  if (!station || !staffTemplate) return;
  const engine::Transform* at = referancePos.Get();
  const glm::vec3 position = at ? at->position() : station->transform().position();
  AI* agent = SpawnStaff(*staffTemplate, *station, level, position);
  if (!agent) return;
  if (DragManager* drag = agent->gameObject().GetComponent<DragManager>())
    drag->DoScreenDepth(ground, 0.0f);
}

std::vector<int> SaveAndLoad::HeldLevels() const {
  if (loaded_) return levels;
  const engine::SaveStore& store = engine::SaveOf(scene());
  if (!myKey.empty() && store.HasKey(myKey)) return store.GetIntList(myKey);
  return startLevels;
}

std::vector<engine::SaveValueRule> RosterRecordRules(const engine::Scene& scene) {
  std::vector<engine::SaveValueRule> rules;
  for (const auto& object : scene.objects()) {
    const SaveAndLoad* roster =
        object->isTemplate() ? nullptr : object->GetComponent<SaveAndLoad>();
    if (roster && !roster->myKey.empty())
      rules.push_back(IntListRecord(roster->myKey, 1, kMostStaffLevel));
  }
  return rules;
}

void SaveAndLoad::Visit(engine::FieldVisitor& v) {
  Behaviour::Visit(v);
  v.Field("myKey", myKey);
  v.Field("ground", ground);
  v.Field("referanceObje", referanceObje);
  v.Field("referancePos", referancePos);
  v.Field("levels", levels);
  v.Field("startLevels", startLevels);
}

}  // namespace game
