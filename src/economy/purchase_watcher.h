// What a station or table purchase tells a layer above the economy (the tutorial): whether it
// watches purchases now, and that one went through. The watcher registers itself with its
// scene's PurchaseWatchers while it lives; with none registered a purchase tells nobody.
#pragma once

#include "core/scene/scene.h"

namespace game {

class PurchaseWatcher {
 public:
  // Gems that a purchase costs on top of its price while a watcher is watching.
  static constexpr float kWatchedSurcharge = 10.0f;

  virtual ~PurchaseWatcher() = default;
  // True while purchases count towards the watcher (the tutorial running).
  virtual bool Watching() const = 0;
  // A purchase went through while Watching().
  virtual void StationBought() = 0;
};

// The scene's place for its purchase watcher (scene.System<PurchaseWatchers>()).
class PurchaseWatchers final : public engine::SceneSystem {
 public:
  static constexpr int kPhase = engine::FramePhase::Passive;
  explicit PurchaseWatchers(engine::Scene&) {}
  void Step(float) override {}

  // The watcher in place, or nullptr.
  PurchaseWatcher* watcher() const { return watcher_; }
  void Register(PurchaseWatcher& watcher) { watcher_ = &watcher; }
  // Clears the place if watcher holds it (a newer watcher keeps it).
  void Unregister(const PurchaseWatcher& watcher) {
    if (watcher_ == &watcher) watcher_ = nullptr;
  }

 private:
  PurchaseWatcher* watcher_ = nullptr;
};

}  // namespace game
