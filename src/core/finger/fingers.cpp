/*
 * Builds a new finger list on each call from the pointer system's present state and keeps nothing
 * between calls. Pointers and the hover finger are converted first, then filtered and numbered,
 * and the required count is tested last.
 */
#include "core/finger/fingers.h"

#include "core/scene/camera.h"
#include "core/scene/camera_system.h"
#include "core/scene/scene.h"
#include "core/ui/pointer_system.h"

namespace engine {
namespace {

Finger FingerOf(const Pointer& p, const PointerSystem& pointers, double now) {
  Finger f;
  f.id = p.id;
  f.screenPosition = p.position;
  f.startScreenPosition = p.startPosition;
  f.screenDelta = p.delta;
  f.down = p.wentDown;
  f.up = p.wentUp;
  f.age = now - p.startTime;
  f.startedOverUi = p.startedOverUi();
  f.isOverUi = pointers.IsOverUi(p.position);
  return f;
}

// The start equals the present place and startedOverUi stays false even over UI, so
// ignoreStartedOverUi never drops this finger; ignoreIsOverUi and ignoreHover can.
Finger HoverFinger(glm::vec2 at, const PointerSystem& pointers) {
  Finger f;
  f.id = kMousePointer;
  f.screenPosition = f.startScreenPosition = at;
  f.isOverUi = pointers.IsOverUi(at);
  f.isHover = true;
  return f;
}

bool Passes(const Finger& f, const FingerFilter& filter) {
  if (filter.ignoreStartedOverUi && f.startedOverUi) return false;
  if (filter.ignoreIsOverUi && f.isOverUi) return false;
  return !(filter.ignoreHover && f.isHover);
}

}  // namespace

std::vector<Finger> GetFingers(Scene& scene, const FingerFilter& filter) {
  const PointerSystem& pointers = scene.System<PointerSystem>();
  std::vector<Finger> all;
  for (const Pointer& p : pointers.pointers()) all.push_back(FingerOf(p, pointers, scene.time()));
  if (const auto hover = pointers.hoverPosition()) all.push_back(HoverFinger(*hover, pointers));

  std::vector<Finger> kept;
  for (const Finger& f : all)
    if (Passes(f, filter)) {
      kept.push_back(f);
      // Numbered after filtering: if the first of three fingers is dropped, the other two get 0
      // and 1.
      kept.back().index = static_cast<int>(kept.size()) - 1;
    }
  // A hover finger that passed counts too: one touch plus hover makes two, so requiredCount 1
  // gives an empty list unless ignoreHover is set.
  if (filter.requiredCount > 0 && static_cast<int>(kept.size()) != filter.requiredCount)
    kept.clear();
  return kept;
}

std::vector<Finger> GetFingers(const FingerFilter& filter) {
  Scene* scene = Scene::Current();
  return scene ? GetFingers(*scene, filter) : std::vector<Finger>{};
}

std::optional<glm::vec3> FingerWorldPosition(const Finger& finger, float distance,
                                             const Camera* camera) {
  if (!camera) {
    Scene* scene = Scene::Current();
    camera = scene ? LiveCamera(*scene) : nullptr;
  }
  if (!camera) return std::nullopt;
  return camera->ScreenToWorldPoint(glm::vec3(finger.screenPosition, distance));
}

}  // namespace engine
