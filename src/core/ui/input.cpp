/*
 * Each query asks for the current scene afresh and forwards to that scene's device, so nothing is
 * cached here and answers follow a change of scene at once.
 */
#include "core/ui/input.h"

#include "core/scene/scene.h"

namespace engine {
namespace {

const Device& Current() {
  // Static because callers get a reference to it, which must outlive this call.
  static const Device none;  // no scene: no input
  const Scene* scene = Scene::Current();
  return scene ? scene->device() : none;
}

}  // namespace

glm::vec2 Input::mousePosition() { return Current().mousePosition(); }
bool Input::GetMouseButtonDown(int b) { return Current().GetMouseButtonDown(b); }
bool Input::GetMouseButton(int b) { return Current().GetMouseButton(b); }
bool Input::GetMouseButtonUp(int b) { return Current().GetMouseButtonUp(b); }
const std::vector<Touch>& Input::touches() { return Current().touches(); }
int Input::touchCount() { return Current().touchCount(); }
bool Input::GetKeyDown(const std::string& key) { return Current().GetKeyDown(key); }
bool Input::anyKeyDown() { return Current().anyKeyDown(); }

}  // namespace engine
