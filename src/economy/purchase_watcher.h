// What a station or table purchase tells a layer above the economy (the tutorial): whether it
// watches purchases now, and that one went through. The watcher registers itself while it lives;
// with none registered a purchase tells nobody.
#pragma once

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

  // The watcher in place, or nullptr. Set by the watcher itself; cleared with nullptr.
  static PurchaseWatcher* Current();
  static void SetCurrent(PurchaseWatcher* watcher);
};

}  // namespace game
