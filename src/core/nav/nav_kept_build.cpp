// The one mesh build kept from checking a scene's content for its navigation system.
#include <mutex>
#include <optional>
#include <utility>

#include "core/nav/nav_build.h"

namespace engine {
namespace {

struct KeptBuild {
  std::mutex lock;
  std::optional<std::pair<NavBuildInput, NavBuildResult>> build;
};

KeptBuild& Kept() {
  static KeptBuild kept;
  return kept;
}

}  // namespace

// The input is copied as the key to compare with later, and a build kept before is replaced.
void KeepNavBuild(const NavBuildInput& input, NavBuildResult result) {
  KeptBuild& kept = Kept();
  const std::lock_guard<std::mutex> hold(kept.lock);
  kept.build.emplace(input, std::move(result));
}

NavBuildResult TakeOrBuildNavMesh(const NavBuildInput& input) {
  {
    KeptBuild& kept = Kept();
    const std::lock_guard<std::mutex> hold(kept.lock);
    // A match is moved out and the slot emptied, so a build is handed out once; one for another
    // input stays kept.
    if (kept.build && kept.build->first == input) {
      NavBuildResult result = std::move(kept.build->second);
      kept.build.reset();
      return result;
    }
  }
  // Built after the inner scope has released the lock, so that other threads need not wait for it.
  return BuildNavMesh(input);
}

}  // namespace engine
