// A station's roster: the levels of the staff that belong to it, one entry per staff member in
// the order they were recorded, kept in the save store under the station's own key. Each
// change is written at once (the whole list), in the same frame as the board cell or other
// roster that the staff member came from, so that no commit falls between the two. On its first
// frame the roster brings the stored staff back, one every 0.01 s, at `referancePos`.
//
// `startLevels` seeds a scene's staff: used only while the store has no key for the station,
// so a fresh game starts with them and a saved game with what it saved.
#pragma once

#include <string>
#include <vector>

#include "core/save/save_store.h"

#include "core/scene/component.h"
#include "core/scene/game_object.h"
#include "core/scene/object.h"
#include "core/scene/routine.h"
#include "core/scene/scene.h"
#include "core/scene/transform.h"
#include "kitchen/staff_roster.h"

namespace game {

class BuildController;

class SaveAndLoad : public engine::Behaviour, public StaffRoster {
 public:
  static constexpr float kRestoreStep = 0.01f;

  std::string myKey;
  float ground = 0.0f;  // screen depth of a restored staff member's drag-along
  engine::Ref<engine::GameObject> referanceObje;  // the staff template
  engine::Ref<engine::Transform> referancePos;
  std::vector<int> levels;
  std::vector<int> startLevels;
  engine::Ref<BuildController> _controller;

  void AddStaff(ChefController& t) override;
  void RemoveStaff(ChefController& t) override;
  std::size_t StaffCount() const override { return levels.size(); }
  void SaveLevel();
  void LoadStaffs();
  engine::Routine LoadObje();
  // The levels the roster stands for: its list once loaded, else (its station not opened yet)
  // what the store keeps for it, or its seed. A roster that has not loaded never writes, so a
  // station that is not unlocked keeps its staff in the save until it opens.
  std::vector<int> HeldLevels() const;

  void Visit(engine::FieldVisitor& v) override;

 protected:
  void Awake() override;
  void Start() override;

 private:
  void RestoreOne(int level);
  bool loaded_ = false;
};

// What the scene's rosters must hold in a save (SaveStoreSettings::rules): a list of levels from
// 1 to kMostStaffLevel each.
std::vector<engine::SaveValueRule> RosterRecordRules(const engine::Scene& scene);

}  // namespace game
