// The pointer layer: all touch and mouse handling of a scene. Every press of the primary mouse
// button and every touch becomes a pointer that the screen's UI and the world's objects receive.
//
// Every scene that starts after RegisterUiComponents has one, and a Canvas brings one along.
//
// Rules
// - A pointer lives from its press to its release. Several may be down at once (the mouse and
//   each touch); each is handled on its own, in the order the device received what they did.
// - Pointers are read in the frame's input phase. A pointer that went up stays listed, with
//   wentUp set, until the next frame's input phase, so that the frame's code sees the release.
// - What is under a position: the topmost UI ray-cast target first (an element blocks what lies
//   behind it, whether or not it handles pointers); else the nearest collider on the world
//   layers along the live camera's ray through that position (see the camera system).
// - Layers: the world layers are worldLayers() without screenLayers(). Colliders on the screen
//   layers (the merge board's, placed at UI elements' pixel positions) are never seen by the
//   camera's ray; ScreenRaycast finds them, and only them, on the ray from (x, y, 0) along +z.
// - The filter, when set, sees what is under each press. A press that it refuses is swallowed:
//   that pointer gets no events and is not listed, up to and with its release.
// - The press goes to the nearest object, from the one hit up through its parents, that has an
//   enabled PointerHandler; that object owns the pointer (capture): every enabled handler on it
//   gets OnPointerDown, then the pointer's moves and its release wherever the pointer goes.
// - Capture(pointer, object) hands a pointer over in the middle of a press (from a UI element to
//   a world object, say): the old owner's handlers get OnPointerLost, the new owner's
//   OnPointerCaptured, and from then on the new owner gets the moves and the release.
// - An owner that is destroyed or deactivated hears nothing more; its pointer goes on unowned.
// - A cancel (the window lost focus) ends a pointer like a release, with canceled set and no
//   release hit: nothing takes it for a click.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include <glm/glm.hpp>

#include "core/scene/physics.h"
#include "core/scene/scene.h"
#include "core/ui/pointer.h"

namespace engine {

class PointerSystem final : public SceneSystem {
 public:
  static constexpr int kPhase = FramePhase::Input;
  explicit PointerSystem(Scene& scene) : scene_(scene) {}
  void Step(float dt) override;

  // The pointers that are down, and those that went up this frame, in the order they went down.
  const std::vector<Pointer>& pointers() const { return pointers_; }
  // The pointer with this id that is down (else the one that went up this frame), or nullptr.
  const Pointer* Find(int pointerId) const;
  // Where the mouse hovers: its position while its primary button is up; none without a mouse.
  std::optional<glm::vec2> hoverPosition() const;

  // What is under a screen position, by the rules above.
  PointerHit HitAt(glm::vec2 screen) const;
  bool IsOverUi(glm::vec2 screen) const;
  // The nearest collider on the screen layers (and in mask) on the ray from (x, y, 0) along +z.
  std::optional<RaycastHit> ScreenRaycast(glm::vec2 screen,
                                          std::uint32_t mask = Physics::kAllLayers,
                                          float maxDistance = 5000.0f) const;

  std::uint32_t worldLayers() const { return worldLayers_; }
  void worldLayers(std::uint32_t mask) { worldLayers_ = mask; }
  std::uint32_t screenLayers() const { return screenLayers_; }
  void screenLayers(std::uint32_t mask) { screenLayers_ = mask; }

  // Hands the pointer that is down to owner (nullptr: to no one). False if no such pointer.
  bool Capture(int pointerId, GameObject* owner);

  // Presses from now on go through only if filter allows them (empty: all do).
  void SetFilter(PointerFilter filter) { filter_ = std::move(filter); }
  bool filtered() const { return static_cast<bool>(filter_); }
  // A filter that lets through presses on element and on what lies inside it.
  static PointerFilter Only(const GameObject& element);

 private:
  void ForgetEnded();
  void Apply(const PointerInput& input);
  void Press(int id, glm::vec2 position);
  void Move(Pointer& pointer, glm::vec2 position);
  void End(Pointer& pointer, glm::vec2 position, bool canceled);
  Pointer* FindDown(int pointerId);
  bool Swallowed(int pointerId) const;
  void Dispatch(GameObject* object, std::size_t pointerIndex,
                void (PointerHandler::*event)(const Pointer&));

  Scene& scene_;
  std::vector<Pointer> pointers_;
  std::vector<int> swallowed_;  // pointers whose press the filter refused, until their release
  PointerFilter filter_;
  std::uint32_t worldLayers_ = Physics::kAllLayers;
  std::uint32_t screenLayers_ = 0;
};

}  // namespace engine
