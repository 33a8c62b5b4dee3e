// Reading a model: a glTF binary file (.glb) made by content/source/make_models.py, as meshes
// the window can draw. Needs no OpenGL, so that tests can load every shipped model.
//
// Every node of the file's scene that has a mesh becomes a part: its vertices in the node's own
// frame, and the node's placement in the model (its origin is the joint the part turns about).
// Vertex colours (COLOR_0) are kept as they are: alpha marks where a shape's tint applies.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "app/window/meshes.h"

namespace app::window {

struct ModelPart {
  std::string name;           // the node's name: "Torso", "ArmL", "Body", ...
  glm::mat4 placement{1.0f};  // the part's frame in the model's (y up, facing +z)
  Mesh mesh;
};

struct ModelData {
  std::vector<ModelPart> parts;
  glm::vec3 min{0.0f}, max{0.0f};  // the bounds of every part, in the model's frame
  std::size_t triangles() const;
};

// Throws engine::ContentError naming the file when it is missing, is no glTF binary, or holds no
// triangles, a mesh without positions, an index out of range or data outside the file.
ModelData LoadModelFile(const std::filesystem::path& path);

// The same from bytes in memory; file names the source in errors.
ModelData LoadModelBytes(const std::vector<unsigned char>& bytes, const std::string& file);

}  // namespace app::window
