/*
 * Drives the tutorial's hints from one saved counter. Start loads the counter and restores the
 * view that goes with it; Update then saves it and lets RunSteps show, hide and advance. Purchases
 * raise the same counter from outside through PurchaseWatchers, between Awake and OnDestroy. Since
 * a restart can land on a step without running the earlier ones, several steps set up again what
 * an earlier step already showed.
 */
#include "onboarding/tutorial.h"

#include <algorithm>
#include <functional>
#include <string>
#include <variant>

#include "agents/ai.h"
#include "core/save/save_store.h"
#include "core/save/scene_save.h"
#include "core/scene/fields.h"
#include "core/scene/scene.h"
#include "economy/saved_records.h"
#include "onboarding/cam_controller.h"
#include "service/table_manager.h"

namespace game {

engine::Ref<Tutorial> Tutorial::instance;

namespace {

// Start, Update, RunSteps and StepRule share this key; changing it would lose the progress in
// existing saves.
constexpr const char* kStepKey = "Tutoll";

using engine::Show;
void ShowAll(const std::vector<engine::Ref<engine::GameObject>>& objects, bool shown) {
  for (const auto& o : objects) Show(o, shown);
}
using engine::Shown;

// Reads one int field of a component by its name, as the scene files see it.
class IntFieldReader final : public engine::FieldVisitor {
 public:
  explicit IntFieldReader(const char* name) : name_(name) {}
  void Value(const char* name, engine::ValuePtr value) override {
    // The null test comes first because a std::string must not be compared with a null pointer. A
    // field of another type leaves found at 0.
    if (depth_ == 0 && name && name_ == name)
      if (int* const* field = std::get_if<int*>(&value)) found = **field;
  }
  void Reference(const char*, const engine::RefAccess&) override {}
  void Enum(const char*, int&, const std::vector<const char*>&) override {}
  void BeginList(const char*, std::size_t, const std::function<void(std::size_t)>&) override {
    // Nested lists and records raise the depth, so a "level" inside one of them is not taken for
    // the component's own.
    ++depth_;
  }
  void EndList() override { --depth_; }
  void BeginRecord(const char*) override { ++depth_; }
  void EndRecord() override { --depth_; }
  int found = 0;

 private:
  std::string name_;
  int depth_ = 0;  // inside a list or record: not a field of the component itself
};

}  // namespace

int Tutorial::SlotLevel(const engine::Ref<engine::Component>& slot) {
  engine::Component* cell = slot.Get();
  if (!cell) return 0;
  IntFieldReader reader("level");
  cell->Visit(reader);
  return reader.found;
}

std::vector<std::string> Tutorial::ShownHints() const {
  std::vector<std::string> names;
  auto add = [&names](const engine::Ref<engine::GameObject>& hint) {
    if (!Shown(hint)) return;
    std::string name = hint.Get()->name();
    // Compares names, not objects, so two hints of the same name are listed once.
    if (std::find(names.begin(), names.end(), name) == names.end())
      names.push_back(std::move(name));
  };
  for (const auto* group : {&set1, &set2, &set3, &set4})
    for (const auto& hint : *group) add(hint);
  add(set5);
  add(set6);
  for (const auto& hint : set7) add(hint);
  for (const auto* hint : {&set8, &set10, &hend1, &hend2}) add(*hint);
  return names;
}

engine::SaveValueRule Tutorial::StepRule(int mostStep) { return IntRecord(kStepKey, 0, mostStep); }

// Once the last step hides the object, purchases stop moving the count.
bool Tutorial::Watching() const { return gameObject().activeInHierarchy(); }

void Tutorial::Awake() {
  instance = this;
  scene().System<PurchaseWatchers>().Register(*this);
}

void Tutorial::OnDestroy() {
  if (auto* watchers = scene().FindSystem<PurchaseWatchers>()) watchers->Unregister(*this);
  // Cleared only if it still points here, so that destroying an older tutorial does not drop a
  // newer one.
  if (instance.Get() == this) instance = nullptr;
}

void Tutorial::Start() {
  if (tutorialCount >= kLastStep) gameObject().SetActive(false);
  // A saved 15 resumes at 12, the last step RunSteps handles.
  tutorialCount = std::min(engine::SaveOf(scene()).GetInt(kStepKey, 0), kLastStep);
  if (tutorialCount < 8) return;
  if (CamController* cc = _cc.Get()) cc->ChangeRes();
  Show(resPanel, true);
  Show(kitPAnel, false);
}

void Tutorial::Update() {
  // Saved before the steps run, so a step reached in this frame is stored on the next one.
  engine::SaveOf(scene()).SetInt(kStepKey, tutorialCount);
  RunSteps();
}

// Exactly level 1 counts: a cell at level 2, or an unset one (0), does not.
bool Tutorial::FirstLevelOnBoard() const { return SlotLevel(slot1) == 1 || SlotLevel(slot2) == 1; }

// Runs each frame of step 7 until a chef with a collider turns up. Once c is set the search stops,
// so the collider is switched off only once.
void Tutorial::FindFirstChef() {
  if (c.Get()) return;
  engine::GameObject* chef = scene().Find("Chef(Clone)");
  engine::Collider* collider = chef ? chef->GetComponent<engine::Collider>() : nullptr;
  if (!collider) return;
  c = collider;
  collider->enabled(false);
}

bool Tutorial::WaiterAtWork() const {
  const TableManager* dispatcher = TableManager::Instance();
  if (dispatcher && !dispatcher->waiter.empty()) return true;
  // A waiter busy with a job is missing from the free list, but counts here if it has a station in
  // myBuild.
  for (const AI* agent : scene().FindObjectsOfType<AI>())
    if (agent->isWaiter && agent->myBuild.Get()) return true;
  return false;
}

void Tutorial::RunSteps() {
  // A reference, so each assignment changes the saved counter itself. A purchase at step 0 makes
  // it 1; the next RunSteps goes through 2 to 3 and shows set2 in one pass.
  int& step = tutorialCount;
  if (step == 0) ShowAll(set1, true);  // a purchase moves it on
  if (step == 1) {
    ShowAll(set1, false);
    step = 2;
  }
  if (step == 2) step = 3;
  if (step == 3) {
    ShowAll(set2, true);
    if (Shown(merge1) && Shown(merge2)) step = 4;
  }
  if (step == 4) {
    ShowAll(set2, false);
    step = 5;
  }
  if (step == 5) {
    ShowAll(set4, true);
    if (FirstLevelOnBoard()) {
      Show(set5, true);
      step = 6;
    }
  }
  if (step == 6) {
    Show(hend1, false);
    Show(hend2, true);
    // Shown again for a restart at step 6, which does not pass through step 5.
    ShowAll(set4, true);
    if (FirstLevelOnBoard()) Show(set5, true);
    const BuildController* station = bc.Get();
    if (station && !station->myStaff.empty()) {
      ShowAll(set4, false);
      step = 7;
    }
  }
  if (step == 7) {
    Show(set6, true);
    FindFirstChef();  // the restaurant camera moves it on
  }
  // Step 9 repeats these actions while it waits, so a game resumed there shows set7 too.
  if (step == 8 || step == 9) {
    if (engine::Collider* collider = c.Get()) collider->enabled(true);
    Show(set6, false);
    ShowAll(set7, true);
    if (step == 8) step = 9;  // at 9 a purchase moves it on
  }
  if (step == 10 || step == 11) {
    ShowAll(set7, false);
    Show(set8, true);
    if (step == 10) step = 11;
    if (Shown(merge3)) {
      Show(set8, false);
      Show(set10, true);
      step = 12;
    }
  }
  if (step == 12) {
    // Repeated for a game that resumes at step 12 without passing step 11.
    Show(set10, true);
    if (WaiterAtWork()) {
      Show(set10, false);
      // The end is saved now: the every-frame save has stopped, and may have seen step 11 last.
      engine::SaveOf(scene()).SetInt(kStepKey, kLastStep);
      // Deactivating the object also makes Watching false and lets NextGoal begin offering goals.
      gameObject().SetActive(false);
    }
  }
}

void Tutorial::Visit(engine::FieldVisitor& v) {
  Behaviour::Visit(v);
  v.Field("tutorialCount", tutorialCount);
  v.Field("set1", set1);
  v.Field("set2", set2);
  v.Field("set3", set3);
  v.Field("set4", set4);
  v.Field("set5", set5);
  v.Field("set6", set6);
  v.Field("set7", set7);
  v.Field("set8", set8);
  v.Field("set10", set10);
  v.Field("merge1", merge1);
  v.Field("merge2", merge2);
  v.Field("merge3", merge3);
  v.Field("slot1", slot1);
  v.Field("slot2", slot2);
  v.Field("bc", bc);
  v.Field("bc2", bc2);
  v.Field("c", c);
  v.Field("_cc", _cc);
  v.Field("resPanel", resPanel);
  v.Field("kitPAnel", kitPAnel);
  v.Field("hend1", hend1);
  v.Field("hend2", hend2);
}

}  // namespace game
