// The scene list (content/scenes.json) and the content folder a scene file belongs to.
#include <system_error>
#include <utility>
#include <vector>

#include "core/content/content_files.h"
#include "core/content/json_document.h"
#include "core/content/load_messages.h"
#include "core/content/scene_loader.h"
#include "core/scene/scene_manager.h"

namespace engine {

namespace fs = std::filesystem;
using loading::EscapePointer;
using loading::Fail;
using loading::json;

fs::path FindContentDir(const fs::path& file) {
  std::error_code ec;
  // Made absolute first, so that a bare "startup.json" still has parent folders to climb.
  fs::path dir = fs::absolute(file, ec).parent_path();
  for (fs::path d = dir; !d.empty(); d = d.parent_path()) {
    if (fs::exists(d / "scenes.json", ec)) return d;
    // The parent of a root folder is that folder itself, so without this the loop would not end.
    if (d == d.parent_path()) break;
  }
  return dir;
}

// Every entry is checked before the list is handed over at the end, so a throw from a check leaves
// the SceneManager's list as it was. The scene files themselves are loaded only when their
// builders run.
void LoadSceneList(const fs::path& contentDir) {
  const std::unique_ptr<loading::Document> doc = loading::LoadDocument(contentDir / "scenes.json");
  const loading::Document& d = *doc;
  if (!d.root.is_object() || !d.root.contains("scenes") || !d.root["scenes"].is_array())
    Fail(d, "", {}, "the scene list is an object with a list \"scenes\"");
  for (const auto& [key, value] : d.root.items())
    if (key != "scenes") Fail(d, "/" + EscapePointer(key), {}, "unknown key \"" + key + "\"");
  std::vector<SceneEntry> entries;
  const json& scenes = d.root["scenes"];
  for (std::size_t i = 0; i < scenes.size(); ++i) {
    // The index locates errors: the second entry is "/scenes/1".
    const std::string pointer = "/scenes/" + std::to_string(i);
    const json& s = scenes[i];
    if (!s.is_object() || !s.contains("name") || !s["name"].is_string() || !s.contains("file") ||
        !s["file"].is_string())
      Fail(d, pointer, {}, "a scene entry is {\"name\": ..., \"file\": ...}");
    for (const auto& [key, value] : s.items())
      if (key != "name" && key != "file")
        Fail(d, pointer + "/" + EscapePointer(key), {}, "unknown key \"" + key + "\"");
    // Joining with an absolute path discards contentDir, and ".." can climb out of it, so the
    // result is checked before use.
    const fs::path file = contentDir / s["file"].get<std::string>();
    if (!loading::InsideContent(contentDir, file))
      Fail(d, pointer + "/file", {}, loading::OutsideMessage(file));
    std::error_code ec;
    if (!fs::is_regular_file(file, ec))
      Fail(d, pointer + "/file", {}, "no scene file " + file.string());
    // file and contentDir are captured by copy because the builder can run after this function's
    // locals are gone.
    entries.push_back(SceneEntry{s["name"].get<std::string>(), [file, contentDir](Scene& scene) {
                                   LoadSceneFile(scene, file, contentDir);
                                 }});
  }
  SceneManager::SetSceneList(std::move(entries));
}

}  // namespace engine
