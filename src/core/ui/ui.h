// The screen's UI: canvases of elements with pixel rectangles, images, text labels and buttons.
// The UI ray cast is in core/ui/ui_raycast.h; presses reach buttons through the pointer layer
// (core/ui/pointer_system.h).
//
// Layout: an element's RectTransform gives its anchor in the parent's rectangle (0..1), its
// offset from that anchor and its size, in reference pixels of a 1080 x 1920 portrait screen.
// The canvas scales reference pixels to the screen by min(width / 1080, height / 1920). A screen
// wider than tall uses a 1920 x 1080 landscape reference instead, scaled by min(width / 1920,
// height / 1080), where an element with a LandscapeRect (core/ui/landscape_rect.h) takes its
// place from that. Layout
// writes each element's centre, in screen pixels (origin bottom-left, z = 0), into its object's
// Transform position; from then on moving the Transform moves the element. Layout runs when a
// canvas awakes and whenever the screen size changes.
//
// Drawing order is the tree's depth-first order: later elements are drawn over earlier ones,
// and a canvas of higher sortingOrder over one of lower.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "core/scene/component.h"
#include "core/scene/object.h"
#include "core/scene/scene.h"
#include "core/ui/pointer.h"
#include "core/ui/ui_raycast.h"

namespace engine {

class Canvas final : public Component {
 public:
  static constexpr glm::vec2 kReferenceSize{1080.0f, 1920.0f};
  static constexpr glm::vec2 kLandscapeReferenceSize{1920.0f, 1080.0f};
  int sortingOrder = 0;

  // Reference pixels to screen pixels, on a device's screen or on the current scene's.
  static float ScaleFactor(const Device& device);
  static float ScaleFactor();
  // Lays out every element under this canvas for the current screen size.
  void Layout();
  void Visit(FieldVisitor& visitor) override;

 protected:
  void Awake() override;
};

class RectTransform final : public Component {
 public:
  glm::vec2 anchor{0.5f, 0.5f};
  glm::vec2 anchoredPosition{0.0f};  // reference pixels from the anchor
  glm::vec2 size{100.0f, 100.0f};    // reference pixels

  // The element's rectangle on the screen now, from its Transform position and size.
  glm::vec2 screenCenter() const;
  glm::vec2 screenSize() const;
  bool Contains(glm::vec2 screenPoint) const;
  void Visit(FieldVisitor& visitor) override;
};

class Image final : public Component {
 public:
  glm::vec4 color{1.0f};
  std::string sprite;         // a named picture; empty draws a plain rectangle
  bool raycastTarget = true;  // hit by the UI ray cast
  void Visit(FieldVisitor& visitor) override;
};

class Text final : public Component {
 public:
  enum class Alignment { Left, Center, Right };
  std::string text;
  float fontSize = 48.0f;  // reference pixels
  glm::vec4 color{1.0f};
  Alignment alignment = Alignment::Center;
  bool raycastTarget = false;
  void Visit(FieldVisitor& visitor) override;
};

// What a button calls when clicked: an action of a component, by the registry's action name.
struct ButtonAction {
  Ref<Component> target;
  std::string action;
  void Visit(FieldVisitor& visitor);
};

// Clicked by a pointer that went down on it and is released over it, while it is interactable.
class Button final : public Component, public PointerHandler {
 public:
  bool interactable = true;
  std::vector<ButtonAction> onClick;

  void AddListener(std::function<void()> listener) { listeners_.push_back(std::move(listener)); }
  // Runs the scene actions, then the listeners (a click does exactly this).
  void Click();
  void Visit(FieldVisitor& visitor) override;

 private:
  void OnPointerUp(const Pointer& pointer) override;
  std::vector<std::function<void()>> listeners_;
};

// Registers the UI components and gives every scene its pointer layer.
void RegisterUiComponents();

}  // namespace engine
