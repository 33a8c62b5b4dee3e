// Draws ImGui's draw data over the frame. On the desktop ImGui's OpenGL3 back end does it; in
// the browser a drawer of our own does, which sets the state it needs and reads none back: the
// back end's backup of about twenty pieces of GL state before each draw and their restore after
// it are each a synchronous WebGL call, and cost most of the page's drawing time. Nothing needs
// the state kept: the window sets what it draws with before every pass.
#pragma once

struct ImDrawData;

namespace app::window {

class ImGuiDrawer {
 public:
  ImGuiDrawer();
  ~ImGuiDrawer();
  ImGuiDrawer(const ImGuiDrawer&) = delete;
  ImGuiDrawer& operator=(const ImGuiDrawer&) = delete;

  void Draw(const ImDrawData* data);

 private:
  unsigned program_ = 0, vao_ = 0, vertices_ = 0, indices_ = 0;
  int projection_ = -1, texture_ = -1;
};

}  // namespace app::window
