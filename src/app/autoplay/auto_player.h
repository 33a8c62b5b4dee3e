// The player robot (--autoplay): before each frame it looks at the running scene, decides what a
// sensible player would do next (policy.h) and plays it as a finger would, press by move by
// release, into the device that the game reads. It never calls the game: every purchase, merge,
// placement, unlock and view switch goes through the buttons and drags of the real input path,
// so a run with --record replays with --input into the same state.
//
// Its pace is a person's: a tap takes 0.1 s, a drag a few tenths, and after each gesture it
// waits a moment (longer after a view switch, while the camera blends) before it looks again.
// The waits draw from a generator seeded with the run's seed, and the scene it reads is the
// seeded game's, so the same seed and save play the same game.
//
// With RESTAURANT_AUTOPLAY_TRACE=1 in the environment it writes each decision to standard error
// ("autoplay 12.40: place Fry Station").
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <random>
#include <string>

#include <nlohmann/json.hpp>

#include "app/autoplay/gesture.h"
#include "app/autoplay/scene_look.h"

namespace engine {
class Device;
}

namespace app::autoplay {

class AutoPlayer {
 public:
  explicit AutoPlayer(std::uint32_t seed);

  // Feeds what the robot does in the frame about to run for dt game seconds.
  void BeforeFrame(engine::Device& device, float dt);

  // How many gestures of each kind it played ("buy chef": 12, ...), for the run's summary.
  nlohmann::json Counts() const;

 private:
  void Think();
  void Watch(SceneLook& look);
  double Pause();

  std::mt19937 random_;
  double time_ = 0.0;      // game time of the frames run so far
  double nextLook_ = 2.0;  // a first look once the restaurant has loaded and shows
  Gesture gesture_;
  double gestureStart_ = 0.0;
  std::size_t nextStep_ = 0;
  double settle_ = 0.0;
  std::map<std::string, int> counts_;
  double busy_[2] = {-1.0, -1.0};  // chefs' and waiters' busy share, smoothed over looks
  double lastLook_ = 0.0;
  bool trace_ = false;
};

}  // namespace app::autoplay
