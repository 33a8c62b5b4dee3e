// Scene and template files: JSON under the content folder, turned into objects of a Scene.
//
// ---- A scene file (content/scenes/NAME.json) --------------------------------------------------
//
//   {
//     "objects": [
//       {
//         "name": "Kitchen",                  required; may not contain '/'
//         "tag": "Untagged", "layer": 0,      layer 0..31
//         "active": true,
//         "position": [0, 0, 0],              local to the parent, world units
//         "rotation": [0, 90, 0],             local Euler angles in degrees
//         "scale": [1, 1, 1],
//         "components": [
//           { "type": "BoxCollider", "fields": { "size": [2, 1, 1], "isTrigger": false } }
//         ],
//         "children": [ { "name": "Bench 1", ... } ]
//       }
//     ]
//   }
//
// Every key is optional except "name"; an absent field keeps the value the component's
// constructor gave it. A component's "type" is its name in the ComponentRegistry and its
// "fields" are the names its Visit gives. The Transform is not listed as a component: position,
// rotation and scale set it. Comments (// and /* */) are allowed.
//
// Field values:
//   bool, int, float, string      JSON true/false, integers, numbers, strings
//   vec2, vec3, vec4              arrays of 2, 3, 4 numbers
//   enum                          one of its names as a string: "Center"
//   TextAsset                     a path relative to the content folder; the file is read whole
//                                 into the asset's text: "tables/chef_speed.txt"
//   record                        an object of the record's own fields
//   list                          an array of any of these; it replaces the list's contents
//   reference                     null (none) or one of:
//     "Kitchen/Bench 1"                       the object at that path (names from the top of the
//                                             scene, '/' between parent and child); for a
//                                             component field, the first component of that
//                                             object that fits the field's type
//     {"object": "Kitchen/Bench 1", "component": "BenchController"}
//                                             that component of that object, by registered name
//     {"template": "Chef"}                    the template content/templates/Chef.json, loaded
//                                             once per scene; with "component", one of its root's
//                                             components
// A path must lead to one object: two siblings of the same name are fine until a reference
// passes through that name. References may point forward: they are resolved once every object
// of the file exists.
//
// Action bindings (a button's onClick, a scene event) are records whose fields are "target" (a
// component reference) and "action" (text): the action must be one that the registry knows for
// the target's type.
//
//   "onClick": [ { "target": {"object": "Canvas/Shop", "component": "ShopPanel"},
//                  "action": "Open" } ]
//
// ---- A template file (content/templates/NAME.json) --------------------------------------------
//
// One object, written as in a scene; its "name" defaults to NAME. Paths inside a template start
// at its root ("Chef/Hand"), and a template's references stay inside it or name other templates.
// Templates are made with Scene::CreateTemplate and copied with Scene::Instantiate, which
// re-points the references inside the copied tree to the copy.
//
// ---- The scene list (content/scenes.json) -----------------------------------------------------
//
//   { "scenes": [ { "name": "Startup", "file": "scenes/startup.json" }, ... ] }
//
// The position in the list is the build index. Files are relative to the content folder.
//
// ---- Errors -------------------------------------------------------------------------------------
//
// Bad content throws ContentError (content_error.h) with the file, line and column, object path,
// component and field: a JSON syntax error, an unknown key, component type or field, a value of
// the wrong type, an unknown enum name, a text file that cannot be read, a reference that
// resolves to nothing or to a component of the wrong type, an ambiguous path, a missing template,
// an unknown action, a text, template or listed scene whose real path (its symbolic links
// followed) leaves the content folder. Nothing is half-loaded: on a throw, every object the load
// made is destroyed again (their constructors ran, their life cycle never started).
//
// Loading runs no life-cycle step: objects and components are constructed and their fields set;
// Scene::Start() (the SceneManager calls it) brings them to life.
#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

#include "core/content/content_error.h"

namespace engine {

class GameObject;
class Scene;

// Loads a scene file into scene, which must not have been started. contentDir is where text
// resources and templates are looked up.
void LoadSceneFile(Scene& scene, const std::filesystem::path& file,
                   const std::filesystem::path& contentDir);
// As above, with the content folder found from the file: the nearest folder above it that holds
// a scenes.json, else the file's own folder.
void LoadSceneFile(Scene& scene, const std::filesystem::path& file);
// Loads scene text held in memory; fileName is what error messages name.
void LoadSceneJson(Scene& scene, std::string_view text, const std::string& fileName,
                   const std::filesystem::path& contentDir);

// The template NAME of contentDir/templates, loaded into scene once (later calls return the
// same object, as do the scene's references to it).
GameObject& LoadTemplate(Scene& scene, const std::string& name,
                         const std::filesystem::path& contentDir);

// A check run on every scene file once it has loaded and before it is handed over: it throws
// ContentError to refuse the scene (which is then not half-loaded either). The game adds its
// own checks at start-up.
using SceneCheck = std::function<void(const Scene& scene, const std::string& file)>;
void AddSceneCheck(SceneCheck check);

// Reads contentDir/scenes.json and gives the SceneManager one entry per scene, whose builder
// loads its file. Every listed file must exist.
void LoadSceneList(const std::filesystem::path& contentDir);

// The content folder that LoadSceneFile(scene, file) uses for file.
std::filesystem::path FindContentDir(const std::filesystem::path& file);

}  // namespace engine
