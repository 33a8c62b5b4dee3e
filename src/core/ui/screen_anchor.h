// A screen element pinned to a point of the world: each frame, after the camera took this
// frame's pose (so also in the middle of a blend), the element is placed where the live camera
// shows its target (plus a world offset). A button that unlocks a station thus stands on the
// station's place in every view and on every screen. With the point behind the camera the
// element keeps its last place.
//
// The element is shown while its target is shown and hidden while it is not (or is gone): a
// label or button that belongs to an object comes and goes with it. With `view` set it also
// needs that object shown (the panel of the view that its point belongs to), so that a hint
// about a point of one view does not float over another. It stays registered from
// its creation to its destruction, so that it can come back; inside a hidden parent it is not
// drawn, whatever its target. Its own active flag is the anchor's to set: hide it through a
// parent.
#pragma once

#include <vector>

#include <glm/glm.hpp>

#include "core/scene/component.h"
#include "core/scene/object.h"
#include "core/scene/scene.h"
#include "core/scene/transform.h"

namespace engine {

class ScreenAnchor final : public Component {
 public:
  Ref<Transform> target;
  glm::vec3 offset{0.0f};
  Ref<GameObject> view;

  // Shows or hides the element by its target and places it now.
  void Place();
  void Visit(FieldVisitor& visitor) override;

 protected:
  void Awake() override;
  void OnDestroy() override;
};

class ScreenAnchorSystem final : public SceneSystem {
 public:
  static constexpr int kPhase = FramePhase::Late + 50;  // after the camera system
  explicit ScreenAnchorSystem(Scene&) {}
  void Step(float) override {
    for (ScreenAnchor* anchor : anchors_) anchor->Place();
  }
  void Add(ScreenAnchor& anchor) { anchors_.push_back(&anchor); }
  void Remove(ScreenAnchor& anchor) { std::erase(anchors_, &anchor); }

 private:
  std::vector<ScreenAnchor*> anchors_;
};

}  // namespace engine
