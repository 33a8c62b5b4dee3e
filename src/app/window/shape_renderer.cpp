/*
 * Draws lists of shape instances and debug lines with two shader programs, one lit and instanced,
 * one plain. The constructor and Upload append one entry to kinds_ per mesh, so an entry's index
 * has to equal the mesh kind that indexes ShapeBatches. Draw first uploads the model parts it
 * lacks, sets the shared uniforms and state, then hands each kind's list to DrawKind, opaque lists
 * before translucent ones. DrawLines has its own program and vertex array and ignores depth, so
 * lines end up on top only when it runs after Draw.
 */
#include "app/window/shape_renderer.h"

#include <cstddef>
#include <stdexcept>

#include "app/window/gl.h"
#include "app/window/meshes.h"
#include "app/window/model_library.h"

namespace app::window {
namespace {

// Attribute locations: the mesh's, then the instance's (a mat4 takes four, a mat3 three).
enum Location : unsigned {
  kPosition = 0,
  kNormal = 1,
  kCap = 2,
  // Takes locations 3 to 6, one per column, so the normal matrix starts at 7 and takes 7 to 9.
  // These numbers must agree with the layout qualifiers in kShapeVertex.
  kModel = 3,
  kNormalMatrix = 7,
  kSize = 10,
  kColor = 11,
  kVertexColor = 12,
  kTint = 13,
};

// The size is applied here and not in iModel, so a capsule can stretch without flattening its
// caps. With iSize (1, 3, 1), d is 1 and stretch is 1: a vertex at y 0.5 with aCap 1 lands at 1.5,
// half the height. A height below d gives stretch 0, which leaves a ball of height d. Normals are
// divided by the size because they scale inversely to positions; the 0.0001 floor avoids dividing
// by zero for a flat shape. aColor.a only weighs the tint; the opacity is iColor.a.
const char* const kShapeVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in float aCap;
layout(location = 3) in mat4 iModel;
layout(location = 7) in mat3 iNormal;
layout(location = 10) in vec3 iSize;
layout(location = 11) in vec4 iColor;
layout(location = 12) in vec4 aColor;
layout(location = 13) in vec4 iTint;
uniform mat4 uViewProjection;
uniform int uCapsule;
uniform vec3 uLight;
uniform float uAmbient;
out vec4 vColor;
void main() {
  vec3 local;
  vec3 n;
  if (uCapsule == 1) {
    // Round caps whatever the size: the diameter is the smaller horizontal extent and the
    // hemispheres move apart to make up the height.
    float d = min(iSize.x, iSize.z);
    float stretch = max(0.0, 0.5 * (iSize.y - d));
    local = vec3(aPosition.x * iSize.x, aPosition.y * d + aCap * stretch, aPosition.z * iSize.z);
    n = aNormal / max(vec3(iSize.x, d, iSize.z), vec3(0.0001));
  } else {
    local = aPosition * iSize;
    n = aNormal / max(iSize, vec3(0.0001));
  }
  vec3 normal = normalize(iNormal * n);
  float diffuse = max(dot(normal, uLight), 0.0);
  // The ambient light comes from the sky more than from the floor: faces turned down are a
  // little darker than faces turned sideways, as under a real sky.
  float ambient = uAmbient * (0.82 + 0.18 * normal.y);
  // The mesh's corner colour, times the shape's, tinted where the corner's alpha says.
  vec3 base = aColor.rgb * iColor.rgb * mix(vec3(1.0), iTint.rgb, aColor.a);
  vColor = vec4(base * (ambient + (1.0 - uAmbient) * diffuse), iColor.a);
  gl_Position = uViewProjection * (iModel * vec4(local, 1.0));
}
)";

const char* const kShapeFragment = R"(
in vec4 vColor;
out vec4 fragColor;
void main() { fragColor = vColor; }
)";

// There is no model matrix: line ends are already in world space.
const char* const kLineVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec4 aColor;
uniform mat4 uViewProjection;
out vec4 vColor;
void main() {
  vColor = aColor;
  gl_Position = uViewProjection * vec4(aPosition, 1.0);
}
)";

const char* const kLineFragment = R"(
in vec4 vColor;
out vec4 fragColor;
void main() { fragColor = vColor; }
)";

// Towards the light: from above, a little from the right and from the viewer's side, so that
// the top, the front and the side of a box come out in three different shades.
const glm::vec3 kLight = glm::normalize(glm::vec3(0.35f, 1.0f, -0.55f));
// The ambient share; the diffuse light gets the remaining 0.58, so the sum never exceeds 1. A face
// turned up gets 0.42 ambient, one turned sideways 0.42 * 0.82 = 0.34, and one turned down 0.42 *
// 0.64 = 0.27.
constexpr float kAmbient = 0.42f;

// The caller owns the shader returned. On failure the shader is deleted before the throw, and the
// driver's log, cut to 1023 characters, goes into the message.
unsigned Compile(GLenum type, const std::string& source) {
  const GLuint shader = glCreateShader(type);
  const char* text = source.c_str();
  glShaderSource(shader, 1, &text, nullptr);
  glCompileShader(shader);
  GLint ok = 0;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    char log[1024] = {};
    glGetShaderInfoLog(shader, sizeof log, nullptr, log);
    glDeleteShader(shader);
    throw std::runtime_error(std::string("ShapeRenderer: shader does not compile: ") + log);
  }
  return shader;
}

unsigned Link(const char* vertex, const char* fragment) {
  const unsigned vs = Compile(GL_VERTEX_SHADER, ShaderSource(vertex, false));
  const unsigned fs = Compile(GL_FRAGMENT_SHADER, ShaderSource(fragment, true));
  const GLuint program = glCreateProgram();
  glAttachShader(program, vs);
  glAttachShader(program, fs);
  glLinkProgram(program);
  // Deleting an attached shader only marks it: it lives on until the program is deleted, so the
  // caller has just the program to release.
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = 0;
  glGetProgramiv(program, GL_LINK_STATUS, &ok);
  if (!ok) {
    char log[1024] = {};
    glGetProgramInfoLog(program, sizeof log, nullptr, log);
    glDeleteProgram(program);
    throw std::runtime_error(std::string("ShapeRenderer: shaders do not link: ") + log);
  }
  return program;
}

// With a buffer bound, OpenGL reads the pointer argument of glVertexAttribPointer as a byte offset
// into that buffer.
const void* OffsetOf(std::size_t bytes) { return reinterpret_cast<const void*>(bytes); }

// Records the attribute in the vertex array bound now, reading from the GL_ARRAY_BUFFER bound now,
// so both must be bound before the call.
void FloatAttribute(unsigned location, int components, std::size_t stride, std::size_t offset,
                    bool perInstance) {
  glEnableVertexAttribArray(location);
  glVertexAttribPointer(location, components, GL_FLOAT, GL_FALSE, static_cast<GLsizei>(stride),
                        OffsetOf(offset));
  // Divisor 1 moves to the next value once per instance; 0 moves on with each vertex.
  glVertexAttribDivisor(location, perInstance ? 1 : 0);
}

}  // namespace

// GLSL wants the version line ahead of any other code, so the header goes first and the bodies
// carry none. Both stages get the same header.
std::string ShaderSource(const char* body, bool /*fragment*/) {
  return std::string(kShaderHeader) + body;
}

ShapeRenderer::ShapeRenderer() {
  shapeProgram_ = Link(kShapeVertex, kShapeFragment);
  viewProjectionLocation_ = glGetUniformLocation(shapeProgram_, "uViewProjection");
  capsuleLocation_ = glGetUniformLocation(shapeProgram_, "uCapsule");
  lightLocation_ = glGetUniformLocation(shapeProgram_, "uLight");
  ambientLocation_ = glGetUniformLocation(shapeProgram_, "uAmbient");

  // The order matters: kinds 0 to 3 are the RenderShape shapes and 4 is the disc, which leaves 5
  // as the first model part.
  for (int kind = 0; kind < kMeshKinds; ++kind)
    Upload(kind == kDiscKind ? MakeDisc()
                             : MakeMesh(static_cast<engine::RenderShape::Shape>(kind)));

  lineProgram_ = Link(kLineVertex, kLineFragment);
  lineViewProjectionLocation_ = glGetUniformLocation(lineProgram_, "uViewProjection");
  glGenVertexArrays(1, &lineVao_);
  glBindVertexArray(lineVao_);
  glGenBuffers(1, &lineBuffer_);
  glBindBuffer(GL_ARRAY_BUFFER, lineBuffer_);
  constexpr std::size_t lineStride = sizeof(float) * 7;
  // Locations 0 and 1 are those of kLineVertex, not of the Location enum. A vertex is 7 floats:
  // position, then colour from byte 12.
  FloatAttribute(0, 3, lineStride, 0, false);
  FloatAttribute(1, 4, lineStride, sizeof(float) * 3, false);
  glBindVertexArray(0);
}

void ShapeRenderer::Upload(const Mesh& mesh) {
  KindBuffers& k = kinds_.emplace_back();
  k.indexCount = static_cast<int>(mesh.indices.size());
  triangles_ += mesh.indices.size() / 3;
  glGenVertexArrays(1, &k.vao);
  glBindVertexArray(k.vao);
  glGenBuffers(1, &k.vertices);
  glBindBuffer(GL_ARRAY_BUFFER, k.vertices);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.vertices.size() * sizeof(MeshVertex)),
               mesh.vertices.data(), GL_STATIC_DRAW);
  FloatAttribute(kPosition, 3, sizeof(MeshVertex), offsetof(MeshVertex, position), false);
  FloatAttribute(kNormal, 3, sizeof(MeshVertex), offsetof(MeshVertex, normal), false);
  FloatAttribute(kCap, 1, sizeof(MeshVertex), offsetof(MeshVertex, cap), false);
  FloatAttribute(kVertexColor, 4, sizeof(MeshVertex), offsetof(MeshVertex, color), false);
  glGenBuffers(1, &k.indices);
  // The vertex array remembers this binding, so the index buffer must stay bound until the vertex
  // array is unbound.
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, k.indices);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER,
               static_cast<GLsizeiptr>(mesh.indices.size() * sizeof(std::uint32_t)),
               mesh.indices.data(), GL_STATIC_DRAW);

  glGenBuffers(1, &k.instances);
  // From here FloatAttribute records the instance buffer. It has no storage yet; DrawKind
  // allocates it at the first draw.
  glBindBuffer(GL_ARRAY_BUFFER, k.instances);
  constexpr std::size_t stride = sizeof(ShapeInstance);
  // A matrix attribute is set column by column: column 2 of the model goes to location 5, 32 bytes
  // into the matrix.
  for (unsigned c = 0; c < 4; ++c)
    FloatAttribute(kModel + c, 4, stride, offsetof(ShapeInstance, model) + c * sizeof(glm::vec4),
                   true);
  for (unsigned c = 0; c < 3; ++c)
    FloatAttribute(kNormalMatrix + c, 3, stride,
                   offsetof(ShapeInstance, normal) + c * sizeof(glm::vec3), true);
  FloatAttribute(kSize, 3, stride, offsetof(ShapeInstance, size), true);
  FloatAttribute(kColor, 4, stride, offsetof(ShapeInstance, color), true);
  FloatAttribute(kTint, 4, stride, offsetof(ShapeInstance, tint), true);
  glBindVertexArray(0);
}

void ShapeRenderer::UploadModels(const ModelLibrary& models, std::size_t kinds) {
  while (kinds_.size() < kinds) {
    const Mesh* mesh = models.MeshOf(static_cast<int>(kinds_.size()));
    // Stops rather than skips, since a gap would shift the index of every later mesh. A later call
    // resumes at the same kind.
    if (!mesh) return;
    Upload(*mesh);
  }
}

void ShapeRenderer::Upload(const ModelLibrary& models) {
  UploadModels(models, static_cast<std::size_t>(models.kindCount()));
}

ShapeRenderer::~ShapeRenderer() {
  for (KindBuffers& k : kinds_) {
    glDeleteBuffers(1, &k.vertices);
    glDeleteBuffers(1, &k.indices);
    glDeleteBuffers(1, &k.instances);
    glDeleteVertexArrays(1, &k.vao);
  }
  glDeleteBuffers(1, &lineBuffer_);
  glDeleteVertexArrays(1, &lineVao_);
  glDeleteProgram(shapeProgram_);
  glDeleteProgram(lineProgram_);
}

// Expects shapeProgram_ to be in use, as glUniform1i writes to the current program.
void ShapeRenderer::DrawKind(int kind, const std::vector<ShapeInstance>& instances) {
  // A kind whose mesh has not been uploaded is left out, and does not count as a draw call.
  if (instances.empty() || kind >= static_cast<int>(kinds_.size())) return;
  KindBuffers& k = kinds_[static_cast<std::size_t>(kind)];
  glBindVertexArray(k.vao);
  glBindBuffer(GL_ARRAY_BUFFER, k.instances);
  const auto bytes = static_cast<GLsizeiptr>(instances.size() * sizeof(ShapeInstance));
  if (instances.size() > k.instanceCapacity) {
    // Doubling keeps reallocations rare: 10 instances reserve room for 20, and the buffer grows
    // again only at 21, to 42.
    k.instanceCapacity = instances.size() * 2;
    glBufferData(GL_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(k.instanceCapacity * sizeof(ShapeInstance)), nullptr,
                 GL_STREAM_DRAW);
  }
  glBufferSubData(GL_ARRAY_BUFFER, 0, bytes, instances.data());
  // Set for each kind because the uniform keeps its value; otherwise the kinds after the capsule
  // would be stretched like one.
  glUniform1i(capsuleLocation_,
              kind == static_cast<int>(engine::RenderShape::Shape::Capsule) ? 1 : 0);
  glDrawElementsInstanced(GL_TRIANGLES, k.indexCount, GL_UNSIGNED_INT, nullptr,
                          static_cast<GLsizei>(instances.size()));
  ++drawCalls_;
  drawnTriangles_ += static_cast<std::size_t>(k.indexCount / 3) * instances.size();
}

void ShapeRenderer::Draw(const ShapeBatches& batches, const glm::mat4& view,
                         const glm::mat4& projection, const ModelLibrary* models) {
  drawCalls_ = 0;
  drawnTriangles_ = 0;
  // The size of the opaque list bounds the upload, so kinds added to the library beyond this batch
  // wait for a later call.
  if (models) UploadModels(*models, batches.opaque.size());
  const glm::mat4 viewProjection = projection * view;
  // Meshes wind counter-clockwise seen from outside, which stays so on the screen for the usual
  // right-handed view and projection. A mirroring view, or a left-handed projection (depth
  // growing with +z), turns the winding round.
  const bool mirrored = (glm::determinant(glm::mat3(view)) < 0.0f) != (projection[2][2] > 0.0f);
  glUseProgram(shapeProgram_);
  glUniformMatrix4fv(viewProjectionLocation_, 1, GL_FALSE, &viewProjection[0][0]);
  glUniform3fv(lightLocation_, 1, &kLight[0]);
  glUniform1f(ambientLocation_, kAmbient);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glEnable(GL_CULL_FACE);
  glCullFace(GL_BACK);
  // Two reversals cancel out: a mirroring view with a left-handed projection is back to
  // counter-clockwise.
  glFrontFace(mirrored ? GL_CW : GL_CCW);
  glDisable(GL_BLEND);
  glDepthMask(GL_TRUE);
  for (std::size_t kind = 0; kind < batches.opaque.size(); ++kind)
    DrawKind(static_cast<int>(kind), batches.opaque[kind]);

  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  // The depth test stays on, so opaque shapes still hide translucent ones behind them.
  glDepthMask(GL_FALSE);
  for (std::size_t kind = 0; kind < batches.translucent.size(); ++kind)
    DrawKind(static_cast<int>(kind), batches.translucent[kind]);
  // Must be on again before the next frame, because glClear leaves the depth buffer alone while
  // the mask is off.
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  glDisable(GL_CULL_FACE);
  glBindVertexArray(0);
}

void ShapeRenderer::DrawLines(const std::vector<DebugLine>& lines,
                              const glm::mat4& viewProjection) {
  if (lines.empty()) return;
  std::vector<float> data;
  // Two ends per line, each of 7 floats.
  data.reserve(lines.size() * 14);
  for (const DebugLine& line : lines)
    for (const glm::vec3& p : {line.from, line.to})
      data.insert(data.end(),
                  {p.x, p.y, p.z, line.color.x, line.color.y, line.color.z, line.color.w});
  glUseProgram(lineProgram_);
  glUniformMatrix4fv(lineViewProjectionLocation_, 1, GL_FALSE, &viewProjection[0][0]);
  glBindVertexArray(lineVao_);
  glBindBuffer(GL_ARRAY_BUFFER, lineBuffer_);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.size() * sizeof(float)), data.data(),
               GL_STREAM_DRAW);
  // Stays off afterwards; Draw turns it on again for itself.
  glDisable(GL_DEPTH_TEST);
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glDrawArrays(GL_LINES, 0, static_cast<GLsizei>(lines.size() * 2));
  glDisable(GL_BLEND);
  glBindVertexArray(0);
}

}  // namespace app::window
