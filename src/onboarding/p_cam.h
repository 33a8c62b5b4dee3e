// Fits a world width to the screen, whatever its aspect, on a camera or a virtual camera of the
// same object.
//
// Each frame the half height of the view becomes h = sceneWidth / screen width * 0.5 * screen
// height (so sceneWidth world units fill the screen's width), and the object moves vertically by
// (size - h) * multi from where it was created, size being the half height it had then.
//
// An orthographic lens takes h as its orthographic size. A perspective lens (focusDistance above
// 0) takes h as the half height at focusDistance along its view: its field of view becomes
// 2 atan(h / focusDistance), so sceneWidth units fill the screen's width at that distance.
// minHalfHeight keeps h from falling below it, so that on a wide (landscape) screen the depth of
// the view still fits; 0 leaves the width fit alone.
//
// On a landscape screen the UI keeps a column of sidePanel landscape reference pixels (the
// board and the view buttons, core/ui/landscape_rect.h) at the right: the width is then fitted
// to the part of the screen left of it, and the live camera's lens is shifted so that the
// view's centre is that part's centre, and moved up or down by landscapeShiftY (in units of half
// the screen's height: the portrait view frames its work above a board that landscape has not).
#pragma once

#include <optional>

#include <glm/glm.hpp>

#include "core/scene/camera.h"
#include "core/scene/component.h"
#include "core/scene/object.h"
#include "core/scene/virtual_camera.h"

namespace game {

class PCam : public engine::Behaviour {
 public:
  float sceneWidth = 10.0f;
  engine::Ref<engine::Camera> _camera;
  engine::Ref<engine::VirtualCamera> _virtualCamera;
  glm::vec3 pos{0.0f};
  float size = 0.0f;
  float multi = 0.0f;
  float focusDistance = 0.0f;
  float minHalfHeight = 0.0f;
  float sidePanel = 0.0f;  // landscape reference pixels at the screen's right that the view leaves
  float landscapeShiftY = 0.0f;

  // The screen pixels at the right that the view leaves, on a screen of width x height.
  float SidePixels(int width, int height) const;

  // The half height that fits sceneWidth to a screen of width x height pixels.
  float FitHalfHeight(int width, int height) const;
  void Fit();

  void Visit(engine::FieldVisitor& v) override;

 protected:
  void Awake() override;
  void Start() override { Fit(); }
  void Update() override { Fit(); }

 private:
  float LensHalfHeight() const;
  void SetLensHalfHeight(float h);

  // The field of view last worked out, for its half height and focus distance: the screen
  // seldom changes, and the arc tangent would otherwise be taken every frame.
  struct Lens {
    float halfHeight = 0.0f, focusDistance = 0.0f, fieldOfView = 0.0f;
  };
  std::optional<Lens> lens_;
};

}  // namespace game
