// The fingers of this frame: a read-only view of the pointer layer's pointers (the primary mouse
// button and each touch, core/ui/pointer_system.h), plus the hover finger (the mouse while none
// of its buttons is held), with the filters that drag code needs.
//
// A filter's requiredCount asks for exactly that many fingers after the other filters: with more
// or fewer, the list is empty (a two-finger gesture must not start while three are down, and a
// one-finger drag must not pick one of two). 0 asks for nothing.
#pragma once

#include <optional>
#include <vector>

#include <glm/glm.hpp>

namespace engine {

class Camera;
class Scene;

struct Finger {
  int index = 0;                        // place in the list it came in, after filtering
  int id = 0;                           // the pointer's id: kMousePointer or a touch's finger id
  glm::vec2 screenPosition{0.0f};       // pixels, origin bottom-left
  glm::vec2 startScreenPosition{0.0f};  // where it went down (the hover finger: where it is)
  glm::vec2 screenDelta{0.0f};          // how far it moved this frame (the hover finger: 0)
  bool down = false;                    // went down this frame
  bool up = false;                      // went up this frame
  double age = 0.0;                     // game seconds since it went down
  bool startedOverUi = false;
  bool isOverUi = false;
  bool isHover = false;  // the mouse with no button held
};

struct FingerFilter {
  bool ignoreStartedOverUi = false;
  bool ignoreIsOverUi = false;
  bool ignoreHover = false;
  int requiredCount = 0;  // exactly this many, or none; 0: any number
};

// The scene's fingers that pass filter: pointers in the order they went down, then the hover
// finger.
std::vector<Finger> GetFingers(Scene& scene, const FingerFilter& filter = {});
// The same on the current scene (empty without one).
std::vector<Finger> GetFingers(const FingerFilter& filter = {});

// The point on finger's screen ray at depth distance in front of camera (along its forward
// axis, as Camera::ScreenToWorldPoint: the same rule as the drag-along component, so an object
// placed here and then dragged does not jump). No camera given: the current scene's live camera;
// none when there is none.
std::optional<glm::vec3> FingerWorldPosition(const Finger& finger, float distance,
                                             const Camera* camera = nullptr);

}  // namespace engine
