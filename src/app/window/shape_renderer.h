// Draws the scene's shapes and models with OpenGL 3.3 core: one instanced draw call per mesh kind
// (a shape, or a model's part), with a directional light and an ambient term that comes more
// from above than below, so that shapes read as 3D. The light is worked out per
// vertex: the meshes are fine enough that per-pixel lighting would look the same, and a
// software renderer pays for every pixel's shading. Also draws debug lines.
//
// Needs a current GL context from construction to destruction.
#pragma once

#include <array>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "app/window/shape_batches.h"

namespace app::window {

struct Mesh;
class ModelLibrary;

struct DebugLine {
  glm::vec3 from;
  glm::vec3 to;
  glm::vec4 color;
};

class ShapeRenderer {
 public:
  ShapeRenderer();  // throws std::runtime_error when a shader does not compile
  ~ShapeRenderer();
  ShapeRenderer(const ShapeRenderer&) = delete;
  ShapeRenderer& operator=(const ShapeRenderer&) = delete;

  // models: where the meshes of model parts come from (uploaded the first time they are drawn).
  void Draw(const ShapeBatches& batches, const glm::mat4& view, const glm::mat4& projection,
            const ModelLibrary* models = nullptr);
  // Lines drawn over everything (no depth test), for the debug view.
  void DrawLines(const std::vector<DebugLine>& lines, const glm::mat4& viewProjection);

  // Uploads the meshes of every model part loaded so far that has not been drawn yet.
  void Upload(const ModelLibrary& models);

  int drawCalls() const { return drawCalls_; }                    // of the last Draw
  std::size_t drawnTriangles() const { return drawnTriangles_; }  // of the last Draw
  std::size_t meshTriangles() const { return triangles_; }        // of every mesh uploaded

 private:
  struct KindBuffers {
    unsigned vao = 0, vertices = 0, indices = 0, instances = 0;
    int indexCount = 0;
    std::size_t instanceCapacity = 0;
  };
  void DrawKind(int kind, const std::vector<ShapeInstance>& instances);
  void Upload(const Mesh& mesh);  // as the next mesh kind
  void UploadModels(const ModelLibrary& models, std::size_t kinds);

  unsigned shapeProgram_ = 0;
  int viewProjectionLocation_ = -1, capsuleLocation_ = -1, lightLocation_ = -1,
      ambientLocation_ = -1;
  std::vector<KindBuffers> kinds_;  // by mesh kind
  unsigned lineProgram_ = 0, lineVao_ = 0, lineBuffer_ = 0;
  int lineViewProjectionLocation_ = -1;
  int drawCalls_ = 0;
  std::size_t drawnTriangles_ = 0, triangles_ = 0;
};

// The shader source with its version line: desktop GLSL 3.30 here; OpenGL ES 3.0 would take
// "#version 300 es" and a default float precision, with the same body.
std::string ShaderSource(const char* body, bool fragment);

}  // namespace app::window
