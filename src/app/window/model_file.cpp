/*
 * Reads a binary glTF model into a list of placed triangle meshes. LoadModelFile reads the bytes
 * and passes them to LoadModelBytes, which parses them and walks the chosen scene's node tree.
 * AddNode turns each node that has a mesh into a part, AddPrimitive appends that mesh's vertices
 * and indices, and AccessorReader decodes the numbers. Vertices stay in the node's own space and
 * the part carries its placement; the bounds are measured at the end with the placements applied.
 * A problem found on the way ends the load with an exception that names the file, so a caller gets
 * no partial model.
 */
#include "app/window/model_file.h"

#include <cstring>
#include <fstream>
#include <iterator>
#include <optional>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "app/window/gltf_library.h"
#include "core/content/content_error.h"

namespace app::window {
namespace {

// Being noreturn, a call to it ends the caller's path, so the code after each check may rely on
// what was checked.
[[noreturn]] void Fail(const std::string& file, const std::string& problem) {
  engine::ContentLocation where;
  where.file = file;
  throw engine::ContentError(where, "model: " + problem);
}

// The bytes of element i of an accessor, checked to lie inside its buffer.
class AccessorReader {
 public:
  // Follows the chain from accessor to buffer view to buffer, checking each index before using it.
  // The reader keeps pointers into the model, so the model must outlive it and must not change
  // meanwhile.
  AccessorReader(const tinygltf::Model& model, int index, const std::string& file,
                 const char* what) {
    if (index < 0 || index >= static_cast<int>(model.accessors.size()))
      Fail(file, std::string(what) + ": no accessor");
    accessor_ = &model.accessors[static_cast<std::size_t>(index)];
    const int viewIndex = accessor_->bufferView;
    if (viewIndex < 0 || viewIndex >= static_cast<int>(model.bufferViews.size()))
      Fail(file, std::string(what) + ": no buffer view");
    const tinygltf::BufferView& view = model.bufferViews[static_cast<std::size_t>(viewIndex)];
    if (view.buffer < 0 || view.buffer >= static_cast<int>(model.buffers.size()))
      Fail(file, std::string(what) + ": no buffer");
    const std::vector<unsigned char>& data =
        model.buffers[static_cast<std::size_t>(view.buffer)].data;
    const int componentBytes =
        tinygltf::GetComponentSizeInBytes(static_cast<std::uint32_t>(accessor_->componentType));
    components_ = tinygltf::GetNumComponentsInType(static_cast<std::uint32_t>(accessor_->type));
    if (componentBytes <= 0 || components_ <= 0)
      Fail(file, std::string(what) + ": an unknown component type");
    element_ = static_cast<std::size_t>(componentBytes * components_);
    // A stride of 0 in the file means that the elements are packed one after another.
    stride_ = view.byteStride > 0 ? view.byteStride : element_;
    start_ = view.byteOffset + accessor_->byteOffset;
    const std::size_t count = accessor_->count;
    // The last element needs its own bytes but not a whole stride. Ten positions of 12 bytes at a
    // stride of 24 end at start_ + 9 * 24 + 12, which is start_ + 228. An empty accessor ends
    // where it starts, which also keeps count - 1 from wrapping round.
    const std::size_t end = count == 0 ? start_ : start_ + (count - 1) * stride_ + element_;
    if (end > view.byteOffset + view.byteLength || end > data.size())
      Fail(file, std::string(what) + ": its data lies outside the file");
    data_ = data.data();
  }

  std::size_t count() const { return accessor_->count; }
  int components() const { return components_; }
  int componentType() const { return accessor_->componentType; }

  // Component c of element i as a float (normalised integers scaled to [0, 1]).
  float Float(std::size_t i, int c) const {
    const unsigned char* p = data_ + start_ + i * stride_;
    switch (accessor_->componentType) {
      case TINYGLTF_COMPONENT_TYPE_FLOAT: return Read<float>(p, c);
      case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT:
        return static_cast<float>(Read<std::uint16_t>(p, c)) / 65535.0f;
      case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE:
        return static_cast<float>(Read<std::uint8_t>(p, c)) / 255.0f;
      default: return 0.0f;
    }
  }

  // Widens the three index types to 32 bits. The result is a raw number from the file, which
  // AddPrimitive compares with the vertex count.
  std::uint32_t Index(std::size_t i) const {
    const unsigned char* p = data_ + start_ + i * stride_;
    switch (accessor_->componentType) {
      case TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT: return Read<std::uint32_t>(p, 0);
      case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT: return Read<std::uint16_t>(p, 0);
      case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE: return Read<std::uint8_t>(p, 0);
      default: return 0;
    }
  }

 private:
  template <typename T>
  static T Read(const unsigned char* p, int c) {
    T value;
    // Copies the bytes because p need not be aligned for T, and a cast pointer would be undefined
    // behaviour.
    std::memcpy(&value, p + static_cast<std::size_t>(c) * sizeof(T), sizeof(T));
    return value;
  }

  const tinygltf::Accessor* accessor_ = nullptr;
  const unsigned char* data_ = nullptr;
  std::size_t start_ = 0, stride_ = 0, element_ = 0;
  int components_ = 0;
};

glm::mat4 NodeMatrix(const tinygltf::Node& node) {
  // A full matrix takes precedence over the separate transforms. glTF and glm both store columns
  // first, so the sixteen numbers are copied in order.
  if (node.matrix.size() == 16) {
    glm::mat4 m(1.0f);
    for (int i = 0; i < 16; ++i)
      glm::value_ptr(m)[i] = static_cast<float>(node.matrix[static_cast<std::size_t>(i)]);
    return m;
  }
  glm::mat4 m(1.0f);
  // Multiplying in the order translation, rotation, scale means that a vertex is scaled first,
  // then turned, then moved. Any of the three that is absent leaves m as it is.
  if (node.translation.size() == 3)
    m = glm::translate(m, glm::vec3(static_cast<float>(node.translation[0]),
                                    static_cast<float>(node.translation[1]),
                                    static_cast<float>(node.translation[2])));
  // glTF stores a quaternion as x, y, z, w while glm's constructor takes w first, so element 3
  // leads.
  if (node.rotation.size() == 4)
    m *= glm::mat4_cast(
        glm::quat(static_cast<float>(node.rotation[3]), static_cast<float>(node.rotation[0]),
                  static_cast<float>(node.rotation[1]), static_cast<float>(node.rotation[2])));
  if (node.scale.size() == 3)
    m = glm::scale(m,
                   glm::vec3(static_cast<float>(node.scale[0]), static_cast<float>(node.scale[1]),
                             static_cast<float>(node.scale[2])));
  return m;
}

void AddPrimitive(const tinygltf::Model& model, const tinygltf::Primitive& primitive,
                  const std::string& file, Mesh& mesh) {
  // A mode of -1 means that none was given, which is read as triangles.
  if (primitive.mode != TINYGLTF_MODE_TRIANGLES && primitive.mode != -1)
    Fail(file, "a primitive that is not made of triangles");
  // Gives the accessor's index, or -1 when the primitive lacks the attribute.
  const auto attribute = [&](const char* name) {
    const auto it = primitive.attributes.find(name);
    return it == primitive.attributes.end() ? -1 : it->second;
  };
  if (attribute("POSITION") < 0) Fail(file, "a mesh without positions");
  const AccessorReader positions(model, attribute("POSITION"), file, "positions");
  if (positions.components() != 3 || positions.componentType() != TINYGLTF_COMPONENT_TYPE_FLOAT)
    Fail(file, "positions that are not three floats");
  const std::size_t count = positions.count();
  std::optional<AccessorReader> normals, colors;
  if (attribute("NORMAL") >= 0) normals.emplace(model, attribute("NORMAL"), file, "normals");
  if (attribute("COLOR_0") >= 0) colors.emplace(model, attribute("COLOR_0"), file, "colours");
  // The loop below reads all attributes with the same i, so the counts must agree. Colours may
  // have three or four components.
  if ((normals && (normals->count() != count || normals->components() != 3)) ||
      (colors && (colors->count() != count || colors->components() < 3)))
    Fail(file, "normals or colours that do not match the positions");

  // A mesh may hold several primitives, each numbering its vertices from 0. They share one vertex
  // list here, so indices are shifted: after 24 earlier vertices, index 5 becomes 29.
  const auto first = static_cast<std::uint32_t>(mesh.vertices.size());
  for (std::size_t i = 0; i < count; ++i) {
    MeshVertex v{};
    v.position = {positions.Float(i, 0), positions.Float(i, 1), positions.Float(i, 2)};
    v.normal = normals ? glm::vec3(normals->Float(i, 0), normals->Float(i, 1), normals->Float(i, 2))
                       : glm::vec3(0.0f, 1.0f, 0.0f);
    v.cap = 0.0f;
    // Alpha says where the tint applies, so colours without an alpha, and the white used when
    // there are none, get 0 and remain untinted.
    v.color = colors ? glm::vec4(colors->Float(i, 0), colors->Float(i, 1), colors->Float(i, 2),
                                 colors->components() == 4 ? colors->Float(i, 3) : 0.0f)
                     : glm::vec4(1.0f, 1.0f, 1.0f, 0.0f);
    mesh.vertices.push_back(v);
  }
  // Without indices each three vertices in a row make a triangle. One or two left over are
  // dropped: seven vertices give two triangles.
  if (primitive.indices < 0) {
    for (std::size_t i = 0; i + 2 < count; i += 3)
      for (std::size_t k = 0; k < 3; ++k)
        mesh.indices.push_back(first + static_cast<std::uint32_t>(i + k));
    return;
  }
  const AccessorReader indices(model, primitive.indices, file, "indices");
  if (indices.components() != 1) Fail(file, "indices that are not scalars");
  for (std::size_t i = 0; i + 2 < indices.count(); i += 3)
    for (std::size_t k = 0; k < 3; ++k) {
      const std::uint32_t index = indices.Index(i + k);
      // Compared before the shift, so that a primitive can name only its own vertices and not
      // those of an earlier one.
      if (index >= count) Fail(file, "an index out of range");
      mesh.indices.push_back(first + index);
    }
}

void AddNode(const tinygltf::Model& model, int index, const glm::mat4& parent,
             const std::string& file, int depth, ModelData& out) {
  // Root nodes have depth 0. The limit also ends the recursion when a node is its own descendant,
  // which would otherwise never stop.
  if (index < 0 || index >= static_cast<int>(model.nodes.size()) || depth > 32)
    Fail(file, "a broken node tree");
  const tinygltf::Node& node = model.nodes[static_cast<std::size_t>(index)];
  // The parent's placement stands on the left, so a vertex goes through its own node's transform
  // first and the root's last.
  const glm::mat4 placement = parent * NodeMatrix(node);
  if (node.mesh >= 0) {
    if (node.mesh >= static_cast<int>(model.meshes.size())) Fail(file, "a node naming no mesh");
    ModelPart part;
    part.name = node.name;
    part.placement = placement;
    for (const tinygltf::Primitive& primitive :
         model.meshes[static_cast<std::size_t>(node.mesh)].primitives)
      AddPrimitive(model, primitive, file, part.mesh);
    // A part without a triangle is left out, so each part in the result has something to draw.
    if (!part.mesh.indices.empty()) out.parts.push_back(std::move(part));
  }
  // Children are visited even if this node has no mesh, since such a node can still place a whole
  // group.
  for (int child : node.children) AddNode(model, child, placement, file, depth + 1, out);
}

// Takes the box around all placed vertices. The first vertex sets both corners, so the values they
// held before do not matter; the caller makes sure that there is at least one part.
void MeasureBounds(ModelData& data) {
  bool first = true;
  for (const ModelPart& part : data.parts)
    for (const MeshVertex& v : part.mesh.vertices) {
      const glm::vec3 p(part.placement * glm::vec4(v.position, 1.0f));
      data.min = first ? p : glm::min(data.min, p);
      data.max = first ? p : glm::max(data.max, p);
      first = false;
    }
}

}  // namespace

std::size_t ModelData::triangles() const {
  std::size_t n = 0;
  for (const ModelPart& part : parts) n += part.mesh.indices.size() / 3;
  return n;
}

ModelData LoadModelBytes(const std::vector<unsigned char>& bytes, const std::string& file) {
  // The size is tested first, so that memcmp has its four bytes; 12 is the length of the format's
  // header.
  if (bytes.size() < 12 || std::memcmp(bytes.data(), "glTF", 4) != 0)
    Fail(file, "not a glTF binary file");
  tinygltf::TinyGLTF loader;
  tinygltf::Model model;
  std::string error, warning;
  // On failure just the first line of the library's message is passed on; without a line break,
  // find gives npos and substr keeps it all.
  if (!loader.LoadBinaryFromMemory(&model, &error, &warning, bytes.data(),
                                   static_cast<unsigned>(bytes.size())))
    Fail(file, error.empty() ? "cannot be read" : error.substr(0, error.find('\n')));
  ModelData data;
  // Without a default the first scene is taken. A file with no scenes skips the walk and ends in
  // the "no triangles" error.
  const int scene = model.defaultScene >= 0 ? model.defaultScene : 0;
  if (scene < static_cast<int>(model.scenes.size()))
    for (int node : model.scenes[static_cast<std::size_t>(scene)].nodes)
      AddNode(model, node, glm::mat4(1.0f), file, 0, data);
  if (data.parts.empty()) Fail(file, "no triangles");
  MeasureBounds(data);
  return data;
}

ModelData LoadModelFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) Fail(path.string(), "no such file");
  // The extra parentheses around the first iterator keep this from being parsed as a function
  // declaration.
  const std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)),
                                         std::istreambuf_iterator<char>());
  return LoadModelBytes(bytes, path.string());
}

}  // namespace app::window
