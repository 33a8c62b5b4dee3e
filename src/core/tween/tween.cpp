#include "core/tween/tween.h"

#include <algorithm>
#include <cmath>

#include "core/scene/component.h"
#include "core/scene/game_object.h"
#include "core/scene/transform.h"

namespace engine {

float Evaluate(Ease ease, float t) {
  t = std::clamp(t, 0.0f, 1.0f);
  switch (ease) {
    case Ease::Linear: return t;
    case Ease::OutQuad: return t * (2.0f - t);
    case Ease::InQuad: return t * t;
    case Ease::InOutQuad: {
      if (t < 0.5f) return 2.0f * t * t;
      const float u = -2.0f * t + 2.0f;
      return 1.0f - u * u * 0.5f;
    }
  }
  return t;
}

// One running tween. It holds its owner as a Ref, never as a pointer: once the owner is
// destroyed the tween is dropped at its next step, and begin/apply/onComplete are never called
// again. begin and apply receive the owner, so they need not capture it.
struct TweenData {
  Ref<Component> owner;
  float duration = 0.0f;
  double startTime = 0.0;  // scene time when the tween was made
  Ease ease = Ease::OutQuad;
  bool begun = false;
  bool done = false;                      // finished, killed or dropped
  std::function<void(Component&)> begin;  // reads the start value
  std::function<void(Component&, float)>
      apply;  // writes the value at eased progress p; p = 1 is the end
  std::function<void()> onComplete;
};

Tween& Tween::OnComplete(std::function<void()> callback) {
  if (data_ && !data_->done) data_->onComplete = std::move(callback);
  return *this;
}

Tween& Tween::SetEase(Ease ease) {
  if (data_ && !data_->done) data_->ease = ease;
  return *this;
}

void Tween::Kill() {
  if (!data_) return;
  data_->done = true;
  data_->onComplete = nullptr;
}

bool Tween::IsActive() const { return data_ && !data_->done && data_->owner; }

namespace {

Tween Start(Component& owner, float duration, std::function<void(Component&)> begin,
            std::function<void(Component&, float)> apply) {
  auto data = std::make_shared<TweenData>();
  data->owner = &owner;
  data->duration = duration;
  data->startTime = owner.scene().time();
  data->begin = std::move(begin);
  data->apply = std::move(apply);
  owner.scene().System<TweenSystem>().Add(data);
  return Tween(data);
}

// Move, rotate and jump read and write the world values of the transform they own.
Transform& AsTransform(Component& c) { return static_cast<Transform&>(c); }

}  // namespace

Tween Tweens::Float(Component& owner, std::function<float()> getter,
                    std::function<void(float)> setter, float end, float duration) {
  auto from = std::make_shared<float>(0.0f);
  return Start(
      owner, duration, [from, getter = std::move(getter)](Component&) { *from = getter(); },
      [from, end, setter = std::move(setter)](Component&, float p) {
        setter(p >= 1.0f ? end : *from + (end - *from) * p);
      });
}

Tween Tweens::Move(Transform& transform, glm::vec3 target, float duration) {
  auto from = std::make_shared<glm::vec3>(0.0f);
  return Start(
      transform, duration, [from](Component& c) { *from = AsTransform(c).position(); },
      [from, target](Component& c, float p) {
        AsTransform(c).position(p >= 1.0f ? target : glm::mix(*from, target, p));
      });
}

Tween Tweens::Rotate(Transform& transform, glm::vec3 eulerDegrees, float duration) {
  auto from = std::make_shared<glm::quat>(1.0f, 0.0f, 0.0f, 0.0f);
  const glm::quat to = EulerToQuat(eulerDegrees);
  return Start(
      transform, duration, [from](Component& c) { *from = AsTransform(c).rotation(); },
      [from, to](Component& c, float p) {
        // glm::slerp takes the shorter arc (it flips the sign of one end when the dot is < 0).
        AsTransform(c).rotation(p >= 1.0f ? to : glm::slerp(*from, to, p));
      });
}

Tween Tweens::Jump(Transform& transform, glm::vec3 target, float height, int hops, float duration) {
  auto from = std::make_shared<glm::vec3>(0.0f);
  const float count = static_cast<float>(std::max(hops, 0));
  return Start(
      transform, duration, [from](Component& c) { *from = AsTransform(c).position(); },
      [from, target, height, count](Component& c, float p) {
        if (p >= 1.0f) {
          AsTransform(c).position(target);
          return;
        }
        // Each hop is a parabola over its share of the progress, 0 at both ends and height at
        // its middle, added to the straight way from start to target.
        const float s = count * p - std::floor(count * p);
        const float lift = count > 0.0f ? 4.0f * height * s * (1.0f - s) : 0.0f;
        AsTransform(c).position(glm::mix(*from, target, p) + glm::vec3(0.0f, lift, 0.0f));
      });
}

void TweenSystem::Add(std::shared_ptr<TweenData> tween) { tweens_.push_back(std::move(tween)); }

void TweenSystem::Step(float) {
  // Progress is measured in scene time since the tween was made, so a tween made during a frame
  // takes a step of progress 0 in that frame's tween phase, and one of duration d ends in the
  // first frame at least d later, as delayed calls do. Tweens started by a callback (the list
  // grows) take their first step in this same phase: hence the index loop.
  const double now = scene_.time();
  for (std::size_t i = 0; i < tweens_.size(); ++i) {
    std::shared_ptr<TweenData> t = tweens_[i];  // a copy: callbacks may add tweens
    if (t->done) continue;
    Component* owner = t->owner.Get();
    if (!owner) {
      t->done = true;
      t->onComplete = nullptr;
      continue;
    }
    if (!t->begun) {
      t->begun = true;
      t->begin(*owner);
    }
    const double elapsed = now - t->startTime;
    const bool finished = t->duration <= 0.0f || elapsed >= static_cast<double>(t->duration);
    const float linear = finished ? 1.0f : static_cast<float>(elapsed / t->duration);
    t->apply(*owner, finished ? 1.0f : Evaluate(t->ease, linear));
    if (finished) {
      t->done = true;
      std::function<void()> callback = std::move(t->onComplete);
      t->onComplete = nullptr;
      if (callback) callback();
    }
  }
  std::erase_if(tweens_, [](const std::shared_ptr<TweenData>& t) { return t->done; });
}

}  // namespace engine
