/*
 * Loads models by name on demand and numbers their meshes. Get caches a model in the map and
 * appends its parts' meshes to one list, whose index plus kMeshKinds is the mesh kind. MeshOf
 * turns that number back into the mesh.
 */
#include "app/window/model_library.h"

#include "app/window/shape_batches.h"

namespace app::window {

const Model& ModelLibrary::Get(const std::string& name) {
  if (const auto it = models_.find(name); it != models_.end()) return it->second;
  // Loading comes before either container changes, so a throw leaves the library as it was.
  Model model{LoadModelFile(PathOf(name)), {}};
  const auto [it, added] = models_.emplace(name, std::move(model));
  // The meshes stay where they are: a map's values never move.
  for (const ModelPart& part : it->second.data.parts) {
    // With two meshes already listed, the next part gets kMeshKinds + 2.
    it->second.kinds.push_back(kMeshKinds + static_cast<int>(meshes_.size()));
    meshes_.push_back(&part.mesh);
  }
  return it->second;
}

void ModelLibrary::LoadAll() {
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(folder_, error))
    if (entry.path().extension() == ".glb") Get(entry.path().stem().string());
}

const Mesh* ModelLibrary::MeshOf(int kind) const {
  const int i = kind - kMeshKinds;
  return i >= 0 && i < static_cast<int>(meshes_.size()) ? meshes_[static_cast<std::size_t>(i)]
                                                        : nullptr;
}

int ModelLibrary::kindCount() const { return kMeshKinds + static_cast<int>(meshes_.size()); }

}  // namespace app::window
