// Objects of the running scene named by path, as input scripts and the player robot name them:
// a root object's name, then the names of children, '/' between ("Canvas/Kitchen Panel/Buy").
#pragma once

#include <string>

namespace engine {
class GameObject;
class Scene;
}  // namespace engine

namespace app {

// The active object at path in scene; none when no active object has that path.
engine::GameObject* FindActiveByPath(engine::Scene& scene, const std::string& path);

}  // namespace app
