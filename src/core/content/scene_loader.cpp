// Loading scene files and templates into a scene, all or nothing.
#include "core/content/scene_loader.h"

#include <cassert>
#include <vector>

#include "core/content/content_loader.h"
#include "core/content/json_document.h"
#include "core/content/load_messages.h"
#include "core/content/scene_checks.h"
#include "core/scene/game_object.h"
#include "core/scene/scene.h"
#include "core/scene/transform.h"

namespace engine {
namespace {

namespace fs = std::filesystem;
using loading::Loader;

// Runs a load; on a throw, destroys every object made since it began, templates included.
template <class F>
void Transactional(Scene& scene, F&& load) {
  // Objects from this index on belong to the load: with 5 before and 8 at the throw, those are
  // indices 5 to 7.
  const std::size_t before = scene.objects().size();
  try {
    load();
  } catch (...) {
    // The roots are gathered before any is destroyed, since Destroy may change the list being
    // walked. Children are left to go with their parents.
    std::vector<Ref<GameObject>> made;
    const auto& objects = scene.objects();
    for (std::size_t i = before; i < objects.size(); ++i)
      if (!objects[i]->transform().parent()) made.emplace_back(objects[i].get());
    for (const Ref<GameObject>& o : made)
      if (o) scene.Destroy(*o);
    // Rethrows the original exception, so callers still get the ContentError with its location.
    throw;
  }
}

}  // namespace

void LoadSceneJson(Scene& scene, std::string_view text, const std::string& fileName,
                   const fs::path& contentDir) {
  assert(!scene.started() && "a scene file loads into a scene that has not started");
  // The order matters: Finish comes after the objects are loaded, and the checks see the finished
  // scene. They run inside the transaction, so a refusal removes the objects too.
  Transactional(scene, [&] {
    Loader loader(scene, contentDir);
    loader.LoadScene(loading::ParseDocument(std::string(text), fileName));
    loader.Finish();
    loading::RunSceneChecks(scene, fileName);
  });
}

void LoadSceneFile(Scene& scene, const fs::path& file, const fs::path& contentDir) {
  assert(!scene.started() && "a scene file loads into a scene that has not started");
  Transactional(scene, [&] {
    Loader loader(scene, contentDir);
    loader.LoadScene(loading::LoadDocument(file));
    loader.Finish();
    loading::RunSceneChecks(scene, file.string());
  });
}

void LoadSceneFile(Scene& scene, const fs::path& file) {
  LoadSceneFile(scene, file, FindContentDir(file));
}

GameObject& LoadTemplate(Scene& scene, const std::string& name, const fs::path& contentDir) {
  GameObject* result = nullptr;
  // No scene checks run for a template. With no document to point into, a failure to find it is
  // reported at the InFile location.
  Transactional(scene, [&] {
    Loader loader(scene, contentDir);
    result = &loader.Template(name, nullptr, "", loading::InFile("template " + name));
    loader.Finish();
  });
  // Set whenever this line is reached, because a failed load has already thrown.
  return *result;
}

}  // namespace engine
