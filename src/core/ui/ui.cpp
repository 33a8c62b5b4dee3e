#include "core/ui/ui.h"

#include <algorithm>

#include "core/scene/fields.h"
#include "core/scene/game_object.h"
#include "core/ui/input.h"
#include "core/scene/log.h"
#include "core/scene/registry.h"
#include "core/scene/scene.h"
#include "core/scene/transform.h"

namespace engine {
namespace {

struct ScreenRect {
  glm::vec2 min{0.0f};
  glm::vec2 size{0.0f};
};

void LayoutTree(Transform& node, ScreenRect parent, float scale) {
  ScreenRect rect = parent;
  if (auto* r = node.gameObject().GetComponent<RectTransform>()) {
    const glm::vec2 centre = parent.min + r->anchor * parent.size + r->anchoredPosition * scale;
    rect.size = r->size * scale;
    rect.min = centre - rect.size * 0.5f;
    node.position(glm::vec3(centre, 0.0f));
  }
  for (Transform* child : node.children()) LayoutTree(*child, rect, scale);
}

// Depth-first, in drawing order; canvases sorted by sortingOrder.
void CollectDrawOrder(Transform& node, std::vector<GameObject*>& out) {
  if (!node.gameObject().activeInHierarchy()) return;
  out.push_back(&node.gameObject());
  for (Transform* child : node.children()) CollectDrawOrder(*child, out);
}

struct EventState {
  PointerEventData pointer;
  Ref<Button> pressedRef;
  int screenWidth = -1, screenHeight = -1;
};

EventState& Events() {
  static EventState state;
  return state;
}

Button* ButtonUnder(glm::vec2 point) {
  UiHit hit = EventSystem::Raycast(point);
  if (!hit.gameObject) return nullptr;
  return hit.gameObject->GetComponentInParent<Button>();
}

}  // namespace

float Canvas::ScaleFactor() {
  return std::min(static_cast<float>(Screen::width()) / kReferenceSize.x,
                  static_cast<float>(Screen::height()) / kReferenceSize.y);
}

void Canvas::Awake() {
  scene().System<InputPhase>();  // a scene with a screen UI needs its presses and layout
  Layout();
}

void Canvas::Layout() {
  const ScreenRect screen{{0.0f, 0.0f},
                          {static_cast<float>(Screen::width()), static_cast<float>(Screen::height())}};
  const float scale = ScaleFactor();
  // The canvas first: its children's positions are set in world space below it.
  transform().position(glm::vec3(screen.size * 0.5f, 0.0f));
  for (Transform* child : transform().children()) LayoutTree(*child, screen, scale);
}

void Canvas::Visit(FieldVisitor& visitor) {
  Component::Visit(visitor);
  visitor.Field("sortingOrder", sortingOrder);
}

glm::vec2 RectTransform::screenCenter() const { return glm::vec2(transform().position()); }

glm::vec2 RectTransform::screenSize() const {
  const glm::vec3 scale = transform().lossyScale();
  return size * Canvas::ScaleFactor() * glm::vec2(scale.x, scale.y);
}

bool RectTransform::Contains(glm::vec2 p) const {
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
  const auto listeners = listeners_;  // a listener may add more
  for (const ButtonAction& a : onClick) {
    Component* target = a.target.Get();
    if (!target) continue;
    if (!ComponentRegistry::Get().RunAction(*target, a.action))
      Log::Write("Button " + gameObject().name() + ": no action " + a.action);
  }
  for (const auto& listener : listeners) listener();
}

void Button::Visit(FieldVisitor& visitor) {
  Component::Visit(visitor);
  visitor.Field("interactable", interactable);
  visitor.Field("onClick", onClick);
}

std::vector<UiHit> EventSystem::RaycastAll(glm::vec2 point) {
  std::vector<UiHit> hits;
  Scene* scene = Scene::Current();
  if (!scene) return hits;
  std::vector<Canvas*> canvases = scene->FindObjectsOfType<Canvas>();
  std::stable_sort(canvases.begin(), canvases.end(),
                   [](Canvas* a, Canvas* b) { return a->sortingOrder < b->sortingOrder; });
  std::vector<GameObject*> order;
  for (Canvas* c : canvases)
    if (c->enabled()) CollectDrawOrder(c->transform(), order);
  for (auto it = order.rbegin(); it != order.rend(); ++it) {
    GameObject* o = *it;
    auto* rect = o->GetComponent<RectTransform>();
    if (!rect || !rect->Contains(point)) continue;
    const auto* image = o->GetComponent<Image>();
    const auto* text = o->GetComponent<Text>();
    const bool target = (image && image->enabled() && image->raycastTarget) ||
                        (text && text->enabled() && text->raycastTarget);
    if (target) hits.push_back(UiHit{o, rect});
  }
  return hits;
}

UiHit EventSystem::Raycast(glm::vec2 point) {
  auto hits = RaycastAll(point);
  return hits.empty() ? UiHit{} : hits.front();
}

const PointerEventData& EventSystem::pointer() { return Events().pointer; }

void EventSystem::Process() {
  EventState& s = Events();
  // Lay canvases out again when the screen changed size.
  if (s.screenWidth != Screen::width() || s.screenHeight != Screen::height()) {
    s.screenWidth = Screen::width();
    s.screenHeight = Screen::height();
    if (Scene* scene = Scene::Current())
      for (Canvas* c : scene->FindObjectsOfType<Canvas>()) c->Layout();
  }

  // The first touch acts as the pointer; without touches, the mouse.
  bool down = false, up = false;
  glm::vec2 position = Input::mousePosition();
  int id = -1;
  if (!Input::touches().empty()) {
    const Touch& t = Input::touches().front();
    position = t.position;
    id = t.fingerId;
    down = t.phase == TouchPhase::Began;
    up = t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
  } else {
    down = Input::GetMouseButtonDown(0);
    up = Input::GetMouseButtonUp(0);
  }
  s.pointer.position = position;
  s.pointer.pointerId = id;
  if (down) {
    Button* b = ButtonUnder(position);
    s.pressedRef = b;
    s.pointer.pointerPress = b ? &b->gameObject() : nullptr;
  }
  if (up) {
    Button* pressed = s.pressedRef.Get();
    if (pressed && pressed == ButtonUnder(position) && pressed->interactable &&
        pressed->isActiveAndEnabled())
      pressed->Click();
    s.pressedRef.Reset();
    s.pointer.pointerPress = nullptr;
  }
}

void EventSystem::Reset() { Events() = EventState{}; }

void InputPhase::Step(float) {
  Input::BeginFrame();
  EventSystem::Process();
}

void RegisterUiComponents() {
  auto& r = ComponentRegistry::Get();
  r.Register<Canvas>("Canvas");
  r.Register<RectTransform>("RectTransform");
  r.Register<Image>("Image");
  r.Register<Text>("Text");
  r.Register<Button>("Button");
  r.Action<Button>("Click", &Button::Click);
  static bool installed = false;  // registering twice must not add a second setup
  if (!installed) AddSceneSetup([](Scene& scene) { scene.System<InputPhase>(); });
  installed = true;
}

}  // namespace engine
