// The models that content names (a RenderShape's `model`), loaded from <content>/models/<name>.glb
// on first use and kept for the life of the window. Each part's mesh gets a mesh kind of its own
// after the built-in shapes' (kMeshKinds), under which the renderer uploads and batches it.
#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "app/window/model_file.h"

namespace app::window {

struct Model {
  ModelData data;
  std::vector<int> kinds;  // the mesh kind of each part
};

class ModelLibrary {
 public:
  explicit ModelLibrary(std::filesystem::path folder) : folder_(std::move(folder)) {}

  // Throws engine::ContentError naming the file when it is missing or malformed.
  const Model& Get(const std::string& name);
  // Loads every model of the folder that is not loaded yet (a missing folder loads nothing).
  void LoadAll();
  // The mesh of a mesh kind at or past kMeshKinds; nullptr for others.
  const Mesh* MeshOf(int kind) const;
  int kindCount() const;  // built-in kinds and every part loaded so far
  std::filesystem::path PathOf(const std::string& name) const { return folder_ / (name + ".glb"); }

 private:
  std::filesystem::path folder_;
  std::map<std::string, Model> models_;
  std::vector<const Mesh*> meshes_;  // by kind - kMeshKinds
};

}  // namespace app::window
