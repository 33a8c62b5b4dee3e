// The screen's safe area: the part of a phone's screen that no notch, camera cut-out, status bar
// or home indicator covers, and the component that keeps a UI element inside it.
//
// Screens report no safe area of their own here, so the margins come from the aspect: a screen
// taller than 16:9 is taken for a phone whose extra height holds a notch at the top and a home
// indicator at the bottom. A 16:9 screen (or a wider one, or the desktop window's default) has no
// margins.
//
// SafeArea on an element lays it out in its parent's rectangle less the screen's margins (where
// the parent reaches into them). With extendToEdge, the element is laid out so too and then grows
// over the margin to the screen's edge at the side of its anchor (a bar behind the notch, whose
// labels stay below it); its RectTransform's size then holds the grown size.
#pragma once

#include <glm/glm.hpp>

#include "core/scene/component.h"

namespace engine {

struct SafeInsets {
  float top = 0.0f;     // screen pixels
  float bottom = 0.0f;  // screen pixels
};

// The margins of a screen of width x height pixels: those that its platform reported for that
// size, else the ones its aspect suggests.
SafeInsets SafeInsetsOf(int width, int height);
// A platform that knows its screen's safe area (the browser, from CSS env(safe-area-inset-*))
// reports it here for the screen's size in pixels.
void ReportSafeInsets(int width, int height, SafeInsets insets);

class SafeArea final : public Component {
 public:
  bool extendToEdge = false;

  // The reference size before growing over a margin; set at the first layout.
  glm::vec2 baseSize{0.0f};
  bool hasBaseSize = false;

  void Visit(FieldVisitor& visitor) override;
};

}  // namespace engine
