/*
 * Reads come from the current scene's device or, without a scene, from a shared fallback; SetSize
 * stores the size before the scene checks it, and does nothing without a scene.
 */
#include "core/scene/screen.h"

#include "core/scene/scene.h"

namespace engine {
namespace {

const Device& CurrentDevice() {
  static const Device none;  // never fed: the reference size
  const Scene* scene = Scene::Current();
  return scene ? scene->device() : none;
}

}  // namespace

int Screen::width() { return CurrentDevice().screenWidth(); }
int Screen::height() { return CurrentDevice().screenHeight(); }

void Screen::SetSize(int width, int height) {
  if (Scene* scene = Scene::Current()) {
    scene->device().SetScreenSize(width, height);
    scene->CheckScreenSize();
  }
}

}  // namespace engine
