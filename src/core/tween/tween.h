// Tweens: values that move to a target over a duration, run in the frame's tween phase.
//
//   Tweens::Move(transform, target, 0.5f).OnComplete([] { ... });
//
// Every tween is bound to an object (the moved transform's, or the owner given to Float); when
// that object is destroyed the tween stops without calling back. The last step writes exactly
// the end value and then calls the completion callback once. The default easing is ease-out
// quadratic. A tween starts from the value it finds at its first step.
#pragma once

#include <functional>
#include <memory>

#include <glm/glm.hpp>

#include "core/scene/object.h"
#include "core/scene/scene.h"

namespace engine {

class Component;
class Transform;

enum class Ease { Linear, OutQuad, InQuad, InOutQuad };
float Evaluate(Ease ease, float t);  // t in [0, 1]

struct TweenData;

// A handle to a running tween; copies name the same tween. A finished or stopped tween's
// handle does nothing.
class Tween {
 public:
  Tween() = default;
  explicit Tween(std::shared_ptr<TweenData> data) : data_(std::move(data)) {}
  Tween& OnComplete(std::function<void()> callback);
  Tween& SetEase(Ease ease);
  void Kill();  // stops without calling back
  bool IsActive() const;

 private:
  std::shared_ptr<TweenData> data_;
};

class Tweens {
 public:
  // A float read through getter and written through setter, from its value at start to end.
  static Tween Float(Component& owner, std::function<float()> getter,
                     std::function<void(float)> setter, float end, float duration);
  // World position to target.
  static Tween Move(Transform& transform, glm::vec3 target, float duration);
  // World rotation to the Euler angles (degrees) by the shortest way.
  static Tween Rotate(Transform& transform, glm::vec3 eulerDegrees, float duration);
  // World position to target in hops hops of the given height, over duration.
  static Tween Jump(Transform& transform, glm::vec3 target, float height, int hops, float duration);
};

// The tween phase of a scene.
class TweenSystem final : public SceneSystem {
 public:
  static constexpr int kPhase = FramePhase::Tweens;
  explicit TweenSystem(Scene& scene) : scene_(scene) {}
  void Add(std::shared_ptr<TweenData> tween);
  void Step(float dt) override;
  std::size_t activeCount() const { return tweens_.size(); }

 private:
  Scene& scene_;
  std::vector<std::shared_ptr<TweenData>> tweens_;
};

}  // namespace engine
