#include "app/run_audit.h"

#include "core/input/device.h"
#include "core/scene/scene_manager.h"
#include "game_invariants.h"

namespace app {

RunAudit::RunAudit() = default;
RunAudit::~RunAudit() = default;

void RunAudit::BeforeFrame(const engine::Device& device, float dt) {
  engine::Scene* scene = engine::SceneManager::active();
  if (!scene) return;
  // A scene change (the start-up scene loading the restaurant) starts from what the new scene
  // holds; the start-up scene has no money, staff or tables to lose.
  if (scene != scene_) {
    scene_ = scene;
    audit_ = std::make_unique<game::InvariantAudit>(*scene);
  }
  const bool pointerDown = device.GetMouseButton(0) || device.touchCount() > 0;
  audit_->BeforeFrame(*scene, dt, pointerDown);
}

void RunAudit::Finish() {
  engine::Scene* scene = engine::SceneManager::active();
  if (audit_ && scene && scene == scene_) audit_->Finish(*scene);
}

bool RunAudit::ok() const { return !audit_ || audit_->ok(); }

nlohmann::json RunAudit::Summary() const {
  return audit_ ? audit_->Summary() : nlohmann::json{{"checks", 0}, {"violations", 0}};
}

}  // namespace app
