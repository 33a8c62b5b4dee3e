/*
 * Draws into offscreen renderbuffers with several samples per pixel and copies the result to
 * framebuffer 0. Begin, the drawing and Resolve follow each other in that order, and Resolve
 * belongs only after a Begin that returned true. The buffers are kept between frames and rebuilt
 * when the size changes. A failed build sets failed_, so later calls return false without trying
 * again.
 */
#include "app/window/multisample_target.h"

#include <algorithm>
#include <cstdio>

#include "app/window/gl.h"

namespace app::window {

MultisampleTarget::~MultisampleTarget() { Release(); }

void MultisampleTarget::Release() {
  // GL ignores the name 0 here, so this does nothing before the first build or when repeated.
  glDeleteRenderbuffers(1, &color_);
  glDeleteRenderbuffers(1, &depth_);
  glDeleteFramebuffers(1, &framebuffer_);
  framebuffer_ = color_ = depth_ = 0;
  // Begin accepts no zero size, so the next accepted size differs from this and forces a rebuild.
  size_ = glm::ivec2(0);
}

bool MultisampleTarget::Begin(glm::ivec2 size) {
  if (samples_ <= 0 || failed_ || size.x <= 0 || size.y <= 0) return false;
  if (size != size_) {
    Release();
    GLint most = 0;
    glGetIntegerv(GL_MAX_SAMPLES, &most);
    // Capped at the driver's limit: 8 asked with a limit of 4 gives 4.
    const int samples = std::min(samples_, static_cast<int>(most));
    glGenFramebuffers(1, &framebuffer_);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    glGenRenderbuffers(1, &color_);
    glBindRenderbuffer(GL_RENDERBUFFER, color_);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_RGBA8, size.x, size.y);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color_);
    glGenRenderbuffers(1, &depth_);
    glBindRenderbuffer(GL_RENDERBUFFER, depth_);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH_COMPONENT24, size.x,
                                     size.y);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth_);
    glBindRenderbuffer(GL_RENDERBUFFER, 0);
    if (samples <= 0 || glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
      std::fprintf(stderr, "window: no multisampled target; drawing without smoothed edges\n");
      glBindFramebuffer(GL_FRAMEBUFFER, 0);
      Release();
      failed_ = true;
      return false;
    }
    size_ = size;
  }
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
  return true;
}

void MultisampleTarget::Resolve() {
  glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer_);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
  // Resolving samples allows no scaling, so both rectangles are the same. Depth is not copied.
  glBlitFramebuffer(0, 0, size_.x, size_.y, 0, 0, size_.x, size_.y, GL_COLOR_BUFFER_BIT,
                    GL_NEAREST);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

}  // namespace app::window
