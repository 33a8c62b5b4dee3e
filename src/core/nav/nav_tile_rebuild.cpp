// Bringing the mesh up to date after floors, obstacles or settings were switched on or off: when
// only obstacles changed, just the tiles near them are built again, in the mesh the query and
// the crowd already use; anything else builds the whole mesh.
#include <utility>

#include "core/nav/nav_system_impl.h"
#include "core/scene/log.h"

namespace engine {

using nav::AgentRecord;
using nav::Walk;

namespace {

// The boxes in one list that the other does not hold (as many times), both ways round.
std::vector<NavBox> ChangedBoxes(const std::vector<NavBox>& before,
                                 const std::vector<NavBox>& after) {
  std::vector<NavBox> changed;
  std::vector<bool> matched(after.size(), false);
  for (const NavBox& box : before) {
    bool found = false;
    for (std::size_t i = 0; i < after.size() && !found; ++i) {
      if (matched[i] || box != after[i]) continue;
      matched[i] = true;
      found = true;
    }
    if (!found) changed.push_back(box);
  }
  for (std::size_t i = 0; i < after.size(); ++i)
    if (!matched[i]) changed.push_back(after[i]);
  return changed;
}

}  // namespace

void NavigationSystem::Impl::Update() {
  NavBuildInput input = Gather();
  const bool sameGround = mesh && crowd && ground && input.floors == builtFrom.floors &&
                          input.settings == builtFrom.settings;
  if (!sameGround) {
    BuildFrom(std::move(input));
    return;
  }
  self.dirty_ = false;
  const std::vector<NavBox> changed = ChangedBoxes(builtFrom.obstacles, input.obstacles);
  if (changed.empty()) return;  // switched off and on again: the mesh is as it was
  if (!RebuildTiles(input, changed)) {
    BuildFrom(std::move(input));
    return;
  }
  builtFrom = std::move(input);
  Resettle();
}

bool NavigationSystem::Impl::RebuildTiles(const NavBuildInput& input,
                                          const std::vector<NavBox>& changed) {
  const NavTileRebuild rebuilt = RebuildNavTiles(*mesh, layout, *ground, input, changed);
  if (!rebuilt.error.empty()) {
    Log::Write(rebuilt.error + "; building the whole mesh");
    return false;
  }
  polygons = rebuilt.polygons;
  return true;
}

// After tiles were built again: agents whose polygon went with its tile are put down again where
// they stand (as after a whole build; one an obstacle now stands on steps out beside it), every
// walker plans its way again, and agents off the mesh try again to get on it.
void NavigationSystem::Impl::Resettle() {
  ++generation;
  for (AgentRecord& r : records) {
    if (!r.agent) continue;
    const Walk walk = r.walk;
    const bool wasOn = r.crowd >= 0;
    if (wasOn) {
      dtCrowdAgent& ag = CrowdAgent(r);
      // Walls near the rebuilt tiles may have moved: each agent gathers its own again.
      ag.boundary.reset();
      if (!mesh->isValidPolyRef(ag.corridor.getFirstPoly())) {
        crowd->removeAgent(r.crowd);
        crowdToRecord[static_cast<std::size_t>(r.crowd)] = -1;
        r.crowd = -1;
      }
    }
    if (r.crowd < 0) {
      const bool placed = wasOn ? PlaceOrStepOut(r) : Place(r, r.agent->transform().position());
      if (!placed) {
        ClearPath(r);
        continue;
      }
      if (walk == Walk::Arrived) r.stop = r.anchor;
    }
    if (walk == Walk::Moving && !Plan(r, r.requested)) ClearPath(r);
  }
}

}  // namespace engine
