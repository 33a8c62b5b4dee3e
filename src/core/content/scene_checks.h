// The checks that every loaded scene file passes before it is handed over (AddSceneCheck).
#pragma once

#include <string>

namespace engine {
class Scene;
}

namespace engine::loading {

// Runs every check added so far; the first that refuses the scene throws ContentError.
void RunSceneChecks(const Scene& scene, const std::string& file);

}  // namespace engine::loading
