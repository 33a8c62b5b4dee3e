// The screen's UI: canvases of elements with pixel rectangles, images, text labels and buttons,
// and the UI ray cast.
//
// Layout: an element's RectTransform gives its anchor in the parent's rectangle (0..1), its
// offset from that anchor and its size, in reference pixels of a 1080 x 1920 portrait screen.
// The canvas scales reference pixels to the screen by min(width / 1080, height / 1920). Layout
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

namespace engine {

class Canvas final : public Component {
 public:
  static constexpr glm::vec2 kReferenceSize{1080.0f, 1920.0f};
  int sortingOrder = 0;

  // Reference pixels to screen pixels.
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

class Button final : public Component {
 public:
  bool interactable = true;
  std::vector<ButtonAction> onClick;

  void AddListener(std::function<void()> listener) { listeners_.push_back(std::move(listener)); }
  // Runs the scene actions, then the listeners (a click does exactly this).
  void Click();
  void Visit(FieldVisitor& visitor) override;

 private:
  std::vector<std::function<void()>> listeners_;
};

struct UiHit {
  GameObject* gameObject = nullptr;
  RectTransform* rect = nullptr;
};

// The pointer as the event system sees it in this frame.
struct PointerEventData {
  glm::vec2 position{0.0f};
  int pointerId = -1;                 // -1 the mouse, else a touch's finger id
  GameObject* pointerPress = nullptr;  // the element pressed, until release
};

class EventSystem {
 public:
  // Every element under the screen point whose Image or Text is a ray-cast target, topmost
  // first. Only active elements with enabled graphics count.
  static std::vector<UiHit> RaycastAll(glm::vec2 screenPoint);
  // The topmost element, if any.
  static UiHit Raycast(glm::vec2 screenPoint);
  // The pointer record of the current frame.
  static const PointerEventData& pointer();
  // Reads this frame's input: presses, releases and clicks of buttons. Run by the scene.
  static void Process();
  static void Reset();
};

// The frame's input phase: the input snapshot, then the UI's presses, releases and clicks.
class InputPhase final : public SceneSystem {
 public:
  static constexpr int kPhase = FramePhase::Input;
  explicit InputPhase(Scene&) {}
  void Step(float dt) override;
};

// Registers the UI components and gives every scene its input phase.
void RegisterUiComponents();

}  // namespace engine
