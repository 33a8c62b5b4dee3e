// Camera: perspective or orthographic, looking along its object's forward (+z).
//
// Screen positions are pixels from the bottom-left corner of its scene's screen (the scene's
// device). Depth in ScreenToWorldPoint is the distance from the camera along its forward axis.
// Which camera draws and picks is the camera system's choice (core/scene/camera_system.h).
#pragma once

#include <glm/glm.hpp>

#include "core/scene/component.h"
#include "core/scene/physics.h"

namespace engine {

class Camera final : public Component {
 public:
  bool orthographic = false;
  float fieldOfView = 60.0f;      // vertical, degrees
  float orthographicSize = 5.0f;  // half the view's height in world units
  float nearClipPlane = 0.3f;
  float farClipPlane = 1000.0f;
  glm::vec4 backgroundColor{0.2f, 0.25f, 0.3f, 1.0f};
  int depth = 0;  // cameras of higher depth draw later
  // Moves the picture across the screen, in units of half the screen (x 0.5 puts the view's
  // centre halfway to the right edge): a view that fills only part of the screen beside a panel
  // keeps its centre in that part.
  glm::vec2 lensShift{0.0f};

  // The live camera of the current scene (see the camera system), or nullptr.
  static Camera* main();

  float aspect() const;
  glm::mat4 viewMatrix() const;
  glm::mat4 projectionMatrix() const;

  glm::vec3 ScreenToWorldPoint(glm::vec3 screen) const;  // screen (x, y) pixels, z = depth
  glm::vec3 WorldToScreenPoint(glm::vec3 world) const;   // z = depth in front of the camera
  Ray ScreenPointToRay(glm::vec2 screen) const;

  void Visit(FieldVisitor& visitor) override;

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  glm::vec2 screenSize() const;
};

}  // namespace engine
