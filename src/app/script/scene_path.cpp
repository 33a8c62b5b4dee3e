/*
 * Looks a path up by trying the scene's root objects in order and searching below each active one
 * whose name matches the first part.
 */
#include "app/script/scene_path.h"

#include <string_view>

#include "core/scene/game_object.h"
#include "core/scene/scene.h"
#include "core/scene/transform.h"

namespace app {

engine::GameObject* FindActiveByPath(engine::Scene& scene, const std::string& path) {
  const std::size_t slash = path.find('/');
  // Without a slash, npos makes this the whole path.
  const std::string root = path.substr(0, slash);
  for (const auto& o : scene.objects()) {
    if (o->isTemplate() || o->transform().parent() || o->name() != root || !o->activeInHierarchy())
      continue;
    if (slash == std::string::npos) return o.get();
    engine::Transform* found = o->transform().Find(std::string_view(path).substr(slash + 1));
    // A miss here goes on to the next root of the same name.
    if (found && found->gameObject().activeInHierarchy()) return &found->gameObject();
  }
  return nullptr;
}

}  // namespace app
