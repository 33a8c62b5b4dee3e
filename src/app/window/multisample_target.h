// A multisampled colour and depth target that the scene is drawn into and that is resolved into
// the window's own framebuffer, for smooth edges without asking the window for multisampling
// (which would need a second window and context on a renderer that turns out not to want it).
// Uses only what OpenGL ES 3.0 has: multisampled renderbuffers and a framebuffer blit.
//
// Needs a current GL context from construction to destruction.
#pragma once

#include <glm/glm.hpp>

namespace app::window {

class MultisampleTarget {
 public:
  explicit MultisampleTarget(int samples) : samples_(samples) {}
  ~MultisampleTarget();
  MultisampleTarget(const MultisampleTarget&) = delete;
  MultisampleTarget& operator=(const MultisampleTarget&) = delete;

  // Binds the target at size for drawing (made or remade as needed). Returns false, with the
  // window's framebuffer bound, when samples is 0 or the driver cannot make it.
  bool Begin(glm::ivec2 size);
  // Resolves what was drawn into the window's framebuffer and binds that again.
  void Resolve();

 private:
  void Release();

  int samples_;
  glm::ivec2 size_{0};
  unsigned framebuffer_ = 0, color_ = 0, depth_ = 0;
  bool failed_ = false;
};

}  // namespace app::window
