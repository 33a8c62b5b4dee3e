/*
 * Turns a camera's transform and fields into view and projection matrices, and converts between
 * screen pixels and world points with them. Both directions use the product of the same two
 * matrices, so a change to either matrix shifts picking and projecting together. Enabling and
 * disabling keep the camera system's list current.
 */
#include "core/scene/camera.h"

#include <glm/gtc/matrix_transform.hpp>

#include "core/scene/camera_system.h"
#include "core/scene/fields.h"
#include "core/scene/game_object.h"
#include "core/scene/scene.h"
#include "core/scene/transform.h"

namespace engine {

Camera* Camera::main() {
  Scene* scene = Scene::Current();
  return scene ? LiveCamera(*scene) : nullptr;
}

void Camera::OnEnable() { scene().System<CameraSystem>().Add(*this); }

void Camera::OnDisable() {
  if (auto* cameras = scene().FindSystem<CameraSystem>()) cameras->Remove(*this);
}

glm::vec2 Camera::screenSize() const {
  const Device& device = scene().device();
  return {static_cast<float>(device.screenWidth()), static_cast<float>(device.screenHeight())};
}

float Camera::aspect() const {
  const glm::vec2 size = screenSize();
  // A screen of zero height gives 1 instead of a division by zero.
  return size.y > 0.0f ? size.x / size.y : 1.0f;
}

glm::mat4 Camera::viewMatrix() const {
  const Transform& t = transform();
  const glm::vec3 eye = t.position();
  // lookAt is right-handed and would show the camera's +x on the left of the screen; objects'
  // right is +x, so the view is flipped once here and a camera's right is the screen's right.
  return glm::scale(glm::mat4(1.0f), glm::vec3(-1.0f, 1.0f, 1.0f)) *
         glm::lookAt(eye, eye + t.forward(), t.up());
}

glm::mat4 Camera::projectionMatrix() const {
  // Applied on the left, the shift adds lensShift times w to clip x and y, so after the divide it
  // is equal at every depth: 0.5 moves the centre of a 1920 pixel wide screen to pixel 1440.
  const glm::mat4 shift = glm::translate(glm::mat4(1.0f), glm::vec3(lensShift, 0.0f));
  if (orthographic) {
    const float h = orthographicSize, w = orthographicSize * aspect();
    return shift * glm::ortho(-w, w, -h, h, nearClipPlane, farClipPlane);
  }
  return shift * glm::perspective(glm::radians(fieldOfView), aspect(), nearClipPlane, farClipPlane);
}

Ray Camera::ScreenPointToRay(glm::vec2 screen) const {
  const glm::mat4 inverse = glm::inverse(projectionMatrix() * viewMatrix());
  const glm::vec2 size = screenSize();
  const float x = 2.0f * screen.x / size.x - 1.0f;
  const float y = 2.0f * screen.y / size.y - 1.0f;
  glm::vec4 nearPoint = inverse * glm::vec4(x, y, -1.0f, 1.0f);
  glm::vec4 farPoint = inverse * glm::vec4(x, y, 1.0f, 1.0f);
  const glm::vec3 n = glm::vec3(nearPoint) / nearPoint.w;
  const glm::vec3 f = glm::vec3(farPoint) / farPoint.w;
  return Ray{n, glm::normalize(f - n)};
}

glm::vec3 Camera::ScreenToWorldPoint(glm::vec3 screen) const {
  const Ray ray = ScreenPointToRay(glm::vec2(screen));
  const glm::vec3 forward = transform().forward();
  const glm::vec3 eye = transform().position();
  const float along = glm::dot(ray.direction, forward);
  // The ray starts off the eye and may slant, so the depth still missing is divided by the depth
  // gained per unit: depth 10, origin 0.3 ahead and along 0.8 give t = 12.125.
  const float t = (screen.z - glm::dot(ray.origin - eye, forward)) / along;
  return ray.origin + ray.direction * t;
}

glm::vec3 Camera::WorldToScreenPoint(glm::vec3 world) const {
  const glm::vec4 clip = projectionMatrix() * viewMatrix() * glm::vec4(world, 1.0f);
  // In perspective w equals the depth along forward: behind the camera it is negative, which
  // mirrors x and y, and the returned z is negative too.
  const glm::vec3 ndc = glm::vec3(clip) / clip.w;
  const float along = glm::dot(world - transform().position(), transform().forward());
  const glm::vec2 size = screenSize();
  return {(ndc.x + 1.0f) * 0.5f * size.x, (ndc.y + 1.0f) * 0.5f * size.y, along};
}

void Camera::Visit(FieldVisitor& visitor) {
  Component::Visit(visitor);
  visitor.Field("orthographic", orthographic);
  visitor.Field("fieldOfView", fieldOfView);
  visitor.Field("orthographicSize", orthographicSize);
  visitor.Field("nearClipPlane", nearClipPlane);
  visitor.Field("farClipPlane", farClipPlane);
  visitor.Field("backgroundColor", backgroundColor);
  visitor.Field("depth", depth);
}

}  // namespace engine
