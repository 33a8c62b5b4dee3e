/*
 * Renders ImGui's command lists with OpenGL, by one of two implementations chosen at compile time.
 * The desktop one hands the data to the library's back end and leaves the class's GL handles at
 * their defaults. The browser one builds its program, vertex array and buffers in the constructor,
 * so a GL context must be current from then until the destructor has run. Its Draw sets the shared
 * state once, then uploads each list and issues one scissored draw call per visible command.
 */
#include "app/window/imgui_draw.h"

#include <cstddef>
#include <cstdint>
#include <string>

#include <imgui.h>
#include <imgui_impl_opengl3.h>

#include "app/window/gl.h"
#include "app/window/shape_renderer.h"

namespace app::window {

#ifndef __EMSCRIPTEN__

ImGuiDrawer::ImGuiDrawer() = default;
ImGuiDrawer::~ImGuiDrawer() = default;
void ImGuiDrawer::Draw(const ImDrawData* data) {
  // The back end's signature takes a non-const pointer, hence the cast.
  ImGui_ImplOpenGL3_RenderDrawData(const_cast<ImDrawData*>(data));
}

#else

namespace {

constexpr const char* kVertex = R"(
uniform mat4 uProjection;
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
out vec2 vUv;
out vec4 vColor;
void main() {
  vUv = aUv;
  vColor = aColor;
  gl_Position = uProjection * vec4(aPosition, 0.0, 1.0);
}
)";

constexpr const char* kFragment = R"(
uniform sampler2D uTexture;
in vec2 vUv;
in vec4 vColor;
out vec4 outColor;
void main() { outColor = vColor * texture(uTexture, vUv); }
)";

unsigned CompileShader(unsigned kind, const char* body, bool fragment) {
  const std::string text = ShaderSource(body, fragment);
  // The pointer is valid only while text lives; that is enough, as glShaderSource copies the
  // string.
  const char* source = text.c_str();
  const unsigned shader = glCreateShader(kind);
  glShaderSource(shader, 1, &source, nullptr);
  glCompileShader(shader);
  return shader;
}

}  // namespace

ImGuiDrawer::ImGuiDrawer() {
  const unsigned vs = CompileShader(GL_VERTEX_SHADER, kVertex, false);
  const unsigned fs = CompileShader(GL_FRAGMENT_SHADER, kFragment, true);
  program_ = glCreateProgram();
  glAttachShader(program_, vs);
  glAttachShader(program_, fs);
  glLinkProgram(program_);
  // An attached shader is merely marked for deletion, so both stay alive until the program itself
  // is deleted.
  glDeleteShader(vs);
  glDeleteShader(fs);
  projection_ = glGetUniformLocation(program_, "uProjection");
  texture_ = glGetUniformLocation(program_, "uTexture");

  glGenVertexArrays(1, &vao_);
  glGenBuffers(1, &vertices_);
  glGenBuffers(1, &indices_);
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, vertices_);
  // The index buffer's binding is recorded in the vertex array, so Draw gets it back by binding
  // vao_. The GL_ARRAY_BUFFER binding is not, which is why Draw binds vertices_ again before
  // uploading.
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indices_);
  const auto stride = static_cast<GLsizei>(sizeof(ImDrawVert));
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<const void*>(offsetof(ImDrawVert, pos)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<const void*>(offsetof(ImDrawVert, uv)));
  glEnableVertexAttribArray(2);
  // Colours are packed as four bytes; GL_TRUE normalises them, so 255 reaches the shader as 1.0.
  glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                        reinterpret_cast<const void*>(offsetof(ImDrawVert, col)));
  glBindVertexArray(0);
}

ImGuiDrawer::~ImGuiDrawer() {
  glDeleteBuffers(1, &indices_);
  glDeleteBuffers(1, &vertices_);
  glDeleteVertexArrays(1, &vao_);
  glDeleteProgram(program_);
}

void ImGuiDrawer::Draw(const ImDrawData* data) {
  // Size in framebuffer pixels, used for the viewport and the scissor; the projection below stays
  // in ImGui's own units. An empty area returns before any state is touched.
  const float width = data->DisplaySize.x * data->FramebufferScale.x;
  const float height = data->DisplaySize.y * data->FramebufferScale.y;
  if (width <= 0.0f || height <= 0.0f || data->CmdListsCount == 0) return;

  glEnable(GL_BLEND);
  glBlendEquation(GL_FUNC_ADD);
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glDisable(GL_CULL_FACE);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_STENCIL_TEST);
  glEnable(GL_SCISSOR_TEST);
  glViewport(0, 0, static_cast<GLsizei>(width), static_cast<GLsizei>(height));

  const float l = data->DisplayPos.x, r = data->DisplayPos.x + data->DisplaySize.x;
  const float t = data->DisplayPos.y, b = data->DisplayPos.y + data->DisplaySize.y;
  // Column by column, maps ImGui's y-down rectangle to clip space. For a display at (0, 0) of 800
  // by 600, x = 800 gives 2/800 * 800 - 1 = 1, and y = 0 gives 1, the top, while y = 600 gives -1.
  const float projection[16] = {
      2.0f / (r - l),    0, 0,   0, 0, 2.0f / (t - b), 0, 0, 0, 0, -1.0f, 0, (r + l) / (l - r),
      (t + b) / (b - t), 0, 1.0f};
  glUseProgram(program_);
  glUniformMatrix4fv(projection_, 1, GL_FALSE, projection);
  glUniform1i(texture_, 0);
  glActiveTexture(GL_TEXTURE0);
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, vertices_);

  const ImVec2 clipOff = data->DisplayPos, clipScale = data->FramebufferScale;
  for (int n = 0; n < data->CmdListsCount; ++n) {
    const ImDrawList* list = data->CmdLists[n];
    // Each list replaces the whole contents of both buffers. The attribute pointers set in the
    // constructor stay valid because the buffer names do not change.
    glBufferData(GL_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(list->VtxBuffer.Size) * sizeof(ImDrawVert),
                 list->VtxBuffer.Data, GL_STREAM_DRAW);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(list->IdxBuffer.Size) * sizeof(ImDrawIdx),
                 list->IdxBuffer.Data, GL_STREAM_DRAW);
    for (const ImDrawCmd& cmd : list->CmdBuffer) {
      if (cmd.UserCallback) {
        // ImDrawCallback_ResetRenderState is a marker value and not a function, so it must not be
        // called.
        if (cmd.UserCallback != ImDrawCallback_ResetRenderState) cmd.UserCallback(list, &cmd);
        continue;
      }
      const float x0 = (cmd.ClipRect.x - clipOff.x) * clipScale.x,
                  y0 = (cmd.ClipRect.y - clipOff.y) * clipScale.y;
      const float x1 = (cmd.ClipRect.z - clipOff.x) * clipScale.x,
                  y1 = (cmd.ClipRect.w - clipOff.y) * clipScale.y;
      // A rectangle with no area shows nothing, and a negative width or height would be a GL error
      // in glScissor.
      if (x1 <= x0 || y1 <= y0) continue;
      // GL counts scissor rows from the bottom: with a height of 600, a clip rectangle whose lower
      // edge is y1 = 100 starts at row 500.
      glScissor(static_cast<GLint>(x0), static_cast<GLint>(height - y1),
                static_cast<GLsizei>(x1 - x0), static_cast<GLsizei>(y1 - y0));
      glBindTexture(GL_TEXTURE_2D,
                    static_cast<GLuint>(reinterpret_cast<std::intptr_t>(cmd.GetTexID())));
      // IdxOffset counts indices, while GL expects a byte offset into the bound index buffer.
      glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(cmd.ElemCount),
                     sizeof(ImDrawIdx) == 2 ? GL_UNSIGNED_SHORT : GL_UNSIGNED_INT,
                     reinterpret_cast<const void*>(cmd.IdxOffset * sizeof(ImDrawIdx)));
    }
  }
  // A scissor left on would also crop later clears and draws.
  glDisable(GL_SCISSOR_TEST);
  glBindVertexArray(0);
}

#endif

}  // namespace app::window
