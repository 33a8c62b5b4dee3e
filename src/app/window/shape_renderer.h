// Draws the scene's shapes with OpenGL 3.3 core: one instanced draw call per mesh kind, with a
// directional light and an ambient term so that shapes read as 3D. The light is worked out per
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

  void Draw(const ShapeBatches& batches, const glm::mat4& view, const glm::mat4& projection);
  // Lines drawn over everything (no depth test), for the debug view.
  void DrawLines(const std::vector<DebugLine>& lines, const glm::mat4& viewProjection);

  int drawCalls() const { return drawCalls_; }  // of the last Draw

 private:
  struct KindBuffers {
    unsigned vao = 0, vertices = 0, indices = 0, instances = 0;
    int indexCount = 0;
    std::size_t instanceCapacity = 0;
  };
  void DrawKind(int kind, const std::vector<ShapeInstance>& instances);

  unsigned shapeProgram_ = 0;
  int viewProjectionLocation_ = -1, capsuleLocation_ = -1, lightLocation_ = -1, ambientLocation_ = -1;
  std::array<KindBuffers, kMeshKinds> kinds_{};
  unsigned lineProgram_ = 0, lineVao_ = 0, lineBuffer_ = 0;
  int lineViewProjectionLocation_ = -1;
  int drawCalls_ = 0;
};

// The shader source with its version line: desktop GLSL 3.30 here; OpenGL ES 3.0 would take
// "#version 300 es" and a default float precision, with the same body.
std::string ShaderSource(const char* body, bool fragment);

}  // namespace app::window
