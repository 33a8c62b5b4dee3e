#include "core/ui/ui.h"

#include <algorithm>

#include "core/scene/fields.h"
#include "core/scene/game_object.h"
#include "core/scene/log.h"
#include "core/scene/registry.h"
#include "core/scene/scene.h"
#include "core/scene/transform.h"
#include "core/ui/landscape_rect.h"
#include "core/ui/pointer_system.h"
#include "core/ui/safe_area.h"
#include "core/ui/screen_anchor.h"

namespace engine {
namespace {

struct ScreenRect {
  glm::vec2 min{0.0f};
  glm::vec2 size{0.0f};
};

// The parent's rectangle less the screen's margins, where it reaches into them.
ScreenRect InsideSafeArea(ScreenRect parent, glm::vec2 screen, SafeInsets insets) {
  // Y grows upwards. A parent from 0 to 1920 on a 1920 high screen, with insets of 100 at the top
  // and 50 at the bottom, becomes 50 to 1820, a height of 1770. The max with 0 keeps a parent
  // lying wholly inside a margin from getting a negative height.
  const float top = std::min(parent.min.y + parent.size.y, screen.y - insets.top);
  const float bottom = std::max(parent.min.y, insets.bottom);
  return {{parent.min.x, bottom}, {parent.size.x, std::max(top - bottom, 0.0f)}};
}

// The element's landscape place, on a landscape screen where it has one.
const LandscapeRect* LandscapePlace(const GameObject& object, glm::vec2 screen) {
  return screen.x > screen.y ? object.GetComponent<LandscapeRect>() : nullptr;
}

void LayoutTree(Transform& node, ScreenRect parent, float scale, glm::vec2 screen) {
  ScreenRect rect = parent;
  if (auto* r = node.gameObject().GetComponent<RectTransform>()) {
    auto* safe = node.gameObject().GetComponent<SafeArea>();
    const LandscapeRect* wide = LandscapePlace(node.gameObject(), screen);
    const SafeInsets insets =
        safe ? SafeInsetsOf(static_cast<int>(screen.x), static_cast<int>(screen.y)) : SafeInsets{};
    if (safe) {
      parent = InsideSafeArea(parent, screen, insets);
      if (!safe->hasBaseSize) safe->baseSize = r->size;
      safe->hasBaseSize = true;
      r->size = safe->baseSize;
    }
    const glm::vec2 anchor = wide ? wide->anchor : r->anchor;
    glm::vec2 centre = parent.min + anchor * parent.size +
                       (wide ? wide->anchoredPosition : r->anchoredPosition) * scale;
    rect.size = (wide ? wide->size : r->size) * scale;
    if (safe && safe->extendToEdge && scale > 0.0f) {
      // Grow over the margin on the anchor's side, the far edge staying where it was.
      const float grow = anchor.y >= 0.5f ? insets.top : insets.bottom;
      rect.size.y += grow;
      centre.y += (anchor.y >= 0.5f ? 0.5f : -0.5f) * grow;
      if (!wide) r->size.y = rect.size.y / scale;
    }
    rect.min = centre - rect.size * 0.5f;
    node.position(glm::vec3(centre, 0.0f));
  }
  for (Transform* child : node.children()) LayoutTree(*child, rect, scale, screen);
}

// Lays the canvases out again when the screen changed size since the last frame (and once at
// the first frame, for elements made after their canvas awoke).
class CanvasLayout final : public SceneSystem {
 public:
  static constexpr int kPhase = FramePhase::Layout;
  explicit CanvasLayout(Scene& scene) : scene_(scene) {}
  void Step(float) override {
    const Device& device = scene_.device();
    if (device.screenWidth() == width_ && device.screenHeight() == height_) return;
    width_ = device.screenWidth();
    height_ = device.screenHeight();
    for (Canvas* c : scene_.FindObjectsOfType<Canvas>()) c->Layout();
  }

 private:
  Scene& scene_;
  // No real screen is -1 wide, so the first Step lays out.
  int width_ = -1, height_ = -1;
};

}  // namespace

float Canvas::ScaleFactor(const Device& device) {
  const glm::vec2 screen{static_cast<float>(device.screenWidth()),
                         static_cast<float>(device.screenHeight())};
  const glm::vec2 reference = screen.x > screen.y ? kLandscapeReferenceSize : kReferenceSize;
  return std::min(screen.x / reference.x, screen.y / reference.y);
}

float Canvas::ScaleFactor() {
  const Scene* scene = Scene::Current();
  return scene ? ScaleFactor(scene->device()) : 1.0f;
}

void Canvas::Awake() {
  // A scene with a screen UI needs its layout kept up and its presses read.
  scene().System<CanvasLayout>();
  scene().System<PointerSystem>();
  Layout();
}

void Canvas::Layout() {
  const Device& device = scene().device();
  const ScreenRect screen{
      {0.0f, 0.0f},
      {static_cast<float>(device.screenWidth()), static_cast<float>(device.screenHeight())}};
  const float scale = ScaleFactor(device);
  // The canvas first: its children's positions are set in world space below it.
  transform().position(glm::vec3(screen.size * 0.5f, 0.0f));
  for (Transform* child : transform().children()) LayoutTree(*child, screen, scale, screen.size);
}

void Canvas::Visit(FieldVisitor& visitor) {
  Component::Visit(visitor);
  visitor.Field("sortingOrder", sortingOrder);
}

glm::vec2 RectTransform::screenCenter() const { return glm::vec2(transform().position()); }

glm::vec2 RectTransform::screenSize() const {
  const glm::vec3 scale = transform().lossyScale();
  const Device& device = scene().device();
  const LandscapeRect* wide = LandscapePlace(
      gameObject(),
      {static_cast<float>(device.screenWidth()), static_cast<float>(device.screenHeight())});
  return (wide ? wide->size : size) * Canvas::ScaleFactor(device) * glm::vec2(scale.x, scale.y);
}

bool RectTransform::Contains(glm::vec2 p) const {
  // A mirrored element has a negative size, which would make the test below fail for every point;
  // abs prevents that.
  const glm::vec2 half = glm::abs(screenSize()) * 0.5f;
  const glm::vec2 c = screenCenter();
  return p.x >= c.x - half.x && p.x <= c.x + half.x && p.y >= c.y - half.y && p.y <= c.y + half.y;
}

void RectTransform::Visit(FieldVisitor& visitor) {
  Component::Visit(visitor);
  visitor.Field("anchor", anchor);
  visitor.Field("anchoredPosition", anchoredPosition);
  visitor.Field("size", size);
}

void Image::Visit(FieldVisitor& visitor) {
  Component::Visit(visitor);
  visitor.Field("color", color);
  visitor.Field("sprite", sprite);
  visitor.Field("raycastTarget", raycastTarget);
}

void Text::Visit(FieldVisitor& visitor) {
  Component::Visit(visitor);
  visitor.Field("text", text);
  visitor.Field("fontSize", fontSize);
  visitor.Field("color", color);
  visitor.EnumField("alignment", alignment, {"Left", "Center", "Right"});
  visitor.Field("raycastTarget", raycastTarget);
}

void ButtonAction::Visit(FieldVisitor& visitor) {
  visitor.Field("target", target);
  visitor.Field("action", action);
}

void Button::Click() {
  // Growing listeners_ during the loop would invalidate its iterators. A listener added now first
  // runs at the next click.
  const auto listeners = listeners_;  // a listener may add more
  for (const ButtonAction& a : onClick) {
    Component* target = a.target.Get();
    // A target that does not resolve is skipped silently, and the remaining actions still run.
    if (!target) continue;
    if (!ComponentRegistry::Get().RunAction(*target, a.action))
      Log::Write("Button " + gameObject().name() + ": no action " + a.action);
  }
  for (const auto& listener : listeners) listener();
}

void Button::OnPointerUp(const Pointer& pointer) {
  if (pointer.canceled || !interactable || !isActiveAndEnabled()) return;
  // The release may hit a label or picture inside the button, so the search goes up from the
  // object hit and must find this very button.
  const GameObject* over = pointer.releaseHit.object.Get();
  if (over && over->GetComponentInParent<Button>() == this) Click();
}

void Button::Visit(FieldVisitor& visitor) {
  Component::Visit(visitor);
  visitor.Field("interactable", interactable);
  visitor.Field("onClick", onClick);
}

void RegisterUiComponents() {
  auto& r = ComponentRegistry::Get();
  r.Register<Canvas>("Canvas");
  r.Register<RectTransform>("RectTransform");
  r.Register<Image>("Image");
  r.Register<Text>("Text");
  r.Register<Button>("Button");
  r.Register<SafeArea>("SafeArea");
  r.Register<LandscapeRect>("LandscapeRect");
  r.Register<ScreenAnchor>("ScreenAnchor");
  r.Action<Button>("Click", &Button::Click);
  static bool installed = false;  // registering twice must not add a second setup
  if (!installed) AddSceneSetup([](Scene& scene) { scene.System<PointerSystem>(); });
  installed = true;
}

}  // namespace engine
