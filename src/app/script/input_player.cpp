/*
 * Replays timed script events as queued device input. BeforeFrame moves the clock to the end of
 * the coming frame and hands the events due by then to Feed, which turns them into key, touch or
 * mouse input; ScreenPosition works out where a pointer event lands. Targets given by path are
 * resolved at that moment, so the result depends on where the object and camera are just before
 * the frame. The script has to be sorted by time, because playback stops at the first event not
 * yet due.
 */
#include "app/script/input_player.h"

#include "app/script/scene_path.h"
#include "core/input/device.h"
#include "core/scene/camera.h"
#include "core/scene/camera_system.h"
#include "core/scene/game_object.h"
#include "core/scene/physics.h"
#include "core/scene/scene.h"
#include "core/scene/scene_manager.h"
#include "core/scene/transform.h"
#include "core/ui/ui.h"

namespace app {
namespace {

// An object's centre: its collider's, if it has one, else its position.
glm::vec3 CentreOf(const engine::GameObject& object) {
  if (const auto* collider = object.GetComponent<engine::Collider>())
    return object.transform().TransformPoint(collider->center);
  return object.transform().position();
}

}  // namespace

void InputPlayer::BeforeFrame(engine::Device& device, float dt) {
  time_ += static_cast<double>(dt);
  constexpr double kSlack = 1e-9;  // frame times add up with rounding
  // With steps of 0.1, the first call feeds what is due up to 0.1; several events may go to one
  // frame.
  while (next_ < script_.events.size() && script_.events[next_].t <= time_ + kSlack)
    Feed(script_.events[next_++], device);
}

glm::vec2 InputPlayer::ScreenPosition(const ScriptEvent& event, const engine::Device& device,
                                      engine::Scene* scene) const {
  const ScriptPosition& at = event.at;
  const glm::vec2 screen(static_cast<float>(device.screenWidth()),
                         static_cast<float>(device.screenHeight()));
  // On a 540 x 960 device, script pixel (270, 480) becomes (135, 720). This case needs no scene,
  // so a null one is fine here.
  if (at.kind == ScriptPosition::Kind::Pixels)
    return {at.pixels.x * screen.x / kScriptScreen.x,
            (kScriptScreen.y - at.pixels.y) * screen.y / kScriptScreen.y};

  auto fail = [&](const std::string& why) {
    return InputScriptError("input script " + script_.file + ":" + std::to_string(event.line) +
                            ": " + why);
  };
  const char* what = at.kind == ScriptPosition::Kind::Object ? "object" : "UI element";
  // Past the check below, scene is known not to be null either, which the camera lookup relies on.
  engine::GameObject* object = scene ? FindActiveByPath(*scene, at.path) : nullptr;
  if (!object)
    throw fail(std::string("no active ") + what + " \"" + at.path + "\" in the scene " +
               (scene ? "\"" + scene->name() + "\"" : "(none is running)"));
  if (at.kind == ScriptPosition::Kind::Ui) {
    const auto* rect = object->GetComponent<engine::RectTransform>();
    if (!rect) throw fail("\"" + at.path + "\" is not a UI element");
    return rect->screenCenter();
  }
  const engine::Camera* camera = engine::LiveCamera(*scene);
  if (!camera)
    throw fail("the scene \"" + scene->name() + "\" has no camera to find \"" + at.path +
               "\" through");
  const glm::vec3 point = camera->WorldToScreenPoint(CentreOf(*object));
  if (point.z <= 0) throw fail("\"" + at.path + "\" lies behind the camera");
  return glm::vec2(point);
}

void InputPlayer::Feed(const ScriptEvent& event, engine::Device& device) const {
  using Kind = ScriptEvent::Kind;
  // A key has no position, so it must leave before ScreenPosition is asked for one.
  if (event.kind == Kind::Key) {
    device.QueueKeyDown(event.key);
    return;
  }
  const glm::vec2 at = ScreenPosition(event, device, engine::SceneManager::active());
  if (event.finger >= 0) {
    const auto phase = event.kind == Kind::Press  ? engine::TouchPhase::Began
                       : event.kind == Kind::Move ? engine::TouchPhase::Moved
                                                  : engine::TouchPhase::Ended;
    device.QueueTouch({event.finger, at, phase});
    return;
  }
  // The position is queued first, so that a press or release comes after the pointer's arrival at
  // its place.
  device.QueueMousePosition(at);
  if (event.kind != Kind::Move) device.QueueMouseButton(0, event.kind == Kind::Press);
}

}  // namespace app
