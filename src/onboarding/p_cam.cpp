/*
 * Keeps a fixed world width in view by rewriting the lens and the object's height on each Fit.
 * Awake records the starting height and lens, Fit works out the half height for the current screen
 * and passes it to SetLensHalfHeight, then places the object relative to that record. Awake must
 * run before the first Fit, or the already fitted lens would be taken as the starting size.
 */
#include "onboarding/p_cam.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "core/scene/fields.h"
#include "core/scene/game_object.h"
#include "core/scene/screen.h"
#include "core/scene/transform.h"
#include "core/ui/ui.h"

namespace game {

namespace {

float HalfHeightOfFieldOfView(float fieldOfView, float distance) {
  return distance * std::tan(glm::radians(fieldOfView) * 0.5f);
}

float FieldOfViewOfHalfHeight(float halfHeight, float distance) {
  return glm::degrees(2.0f * std::atan(halfHeight / distance));
}

}  // namespace

void PCam::Awake() {
  _camera = gameObject().GetComponent<engine::Camera>();
  _virtualCamera = gameObject().GetComponent<engine::VirtualCamera>();
  // The cameras are looked up first because LensHalfHeight reads them.
  pos = transform().position();
  size = LensHalfHeight();
}

float PCam::SidePixels(int width, int height) const {
  if (width <= height || sidePanel <= 0.0f) return 0.0f;
  const glm::vec2 reference = engine::Canvas::kLandscapeReferenceSize;
  const float scale =
      std::min(static_cast<float>(width) / reference.x, static_cast<float>(height) / reference.y);
  // The cap at half the width leaves the view at least the other half, so FitHalfHeight never
  // divides by zero.
  return std::min(sidePanel * scale, static_cast<float>(width) * 0.5f);
}

float PCam::FitHalfHeight(int width, int height) const {
  if (width <= 0 || height <= 0) return size;
  const float viewWidth = static_cast<float>(width) - SidePixels(width, height);
  // With sceneWidth 10 and no side column, 1080 x 1920 pixels give 10 / 1080 * 0.5 * 1920, about
  // 8.89.
  const float h = sceneWidth / viewWidth * 0.5f * static_cast<float>(height);
  return std::max(h, minHalfHeight);
}

void PCam::Fit() {
  const int width = engine::Screen::width(), height = engine::Screen::height();
  const float h = FitHalfHeight(width, height);
  SetLensHalfHeight(h);
  // The shift is the screen layout's, the same for every view, so whichever view fits last
  // sets what the others would.
  if (engine::Camera* live = engine::Camera::main(); live && sidePanel > 0.0f && width > 0) {
    const float side = SidePixels(width, height);
    // The shift is in half screens: on 1600 pixels with a 400 pixel column, the free part's centre
    // is 200 left of the middle, and 200 / 800 equals 400 / 1600. In portrait the shift returns to
    // zero.
    live->lensShift = side > 0.0f ? glm::vec2(-side / static_cast<float>(width), landscapeShiftY)
                                  : glm::vec2(0.0f);
  }
  glm::vec3 at = transform().position();
  // Measured from the recorded height, so repeated calls do not add up: size 8, h 10 and multi 0.5
  // put the object 1 below pos.y.
  at.y = pos.y + (size - h) * multi;
  transform().position(at);
}

float PCam::LensHalfHeight() const {
  const bool perspective = focusDistance > 0.0f;
  // The virtual camera takes precedence over a camera on the same object, here and in
  // SetLensHalfHeight; the two must agree.
  if (const engine::VirtualCamera* v = _virtualCamera.Get())
    return perspective ? HalfHeightOfFieldOfView(v->fieldOfView, focusDistance)
                       : v->orthographicSize;
  if (const engine::Camera* c = _camera.Get())
    return perspective ? HalfHeightOfFieldOfView(c->fieldOfView, focusDistance)
                       : c->orthographicSize;
  return 0.0f;
}

void PCam::SetLensHalfHeight(float h) {
  const bool perspective = focusDistance > 0.0f;
  // Matched bit for bit: the field of view depends on these two alone.
  if (perspective && (!lens_ || std::memcmp(&lens_->halfHeight, &h, sizeof h) != 0 ||
                      std::memcmp(&lens_->focusDistance, &focusDistance, sizeof h) != 0))
    lens_ = Lens{h, focusDistance, FieldOfViewOfHalfHeight(h, focusDistance)};
  // A perspective lens has filled lens_ by now; an orthographic one may leave it empty, so it is
  // not read.
  const float fieldOfView = perspective ? lens_->fieldOfView : 0.0f;
  if (engine::VirtualCamera* v = _virtualCamera.Get()) {
    if (perspective)
      v->fieldOfView = fieldOfView;
    else
      v->orthographicSize = h;
  } else if (engine::Camera* c = _camera.Get()) {
    if (perspective)
      c->fieldOfView = fieldOfView;
    else
      c->orthographicSize = h;
  }
}

void PCam::Visit(engine::FieldVisitor& v) {
  Behaviour::Visit(v);
  v.Field("sceneWidth", sceneWidth);
  v.Field("multi", multi);
  v.Field("focusDistance", focusDistance);
  v.Field("minHalfHeight", minHalfHeight);
  v.Field("sidePanel", sidePanel);
  v.Field("landscapeShiftY", landscapeShiftY);
}

}  // namespace game
