// Standing agents that no walker can see are left out of the crowd's step. The crowd sorts every
// agent it holds into its proximity grid and runs each of its loops over all of them, though
// only its walkers are steered and only their neighbour queries look at the others. A standing
// agent sharing no grid cell with any walker's query never turns up in one: leaving it out
// changes no walker's neighbours (nor their order, which follows the agents' indices), so the
// walkers' steering, avoidance and collisions stay exactly as they were.
#include <algorithm>
#include <cmath>
#include <cstdint>

#include <DetourProximityGrid.h>

#include "core/nav/nav_system_impl.h"

namespace engine {

using nav::kParked;
using nav::Pending;

namespace {

// A grid cell as one number, for sorting and searching.
std::int64_t CellKey(int x, int z) {
  return (static_cast<std::int64_t>(x) << 32) ^ static_cast<std::uint32_t>(z);
}

// The cells from (x0, z0) to (x1, z1) that the crowd's grid finds for the square round at of
// the given half width, computed as the grid itself does.
struct CellSpan {
  int x0, z0, x1, z1;
};

CellSpan SpanOf(const float* at, float half, float inverseCell) {
  return {static_cast<int>(std::floor((at[0] - half) * inverseCell)),
          static_cast<int>(std::floor((at[2] - half) * inverseCell)),
          static_cast<int>(std::floor((at[0] + half) * inverseCell)),
          static_cast<int>(std::floor((at[2] + half) * inverseCell))};
}

}  // namespace

void NavigationSystem::Impl::LeaveOutUnseen() {
  leftOut.clear();
  if (!leaveOutUnseen) return;
  const float inverseCell = 1.0f / crowd->getGrid()->getCellSize();
  // The cells that the walkers' neighbour queries look at this step.
  lookedAt.clear();
  for (const AgentRecord& r : records) {
    if (!r.agent || r.crowd < 0) continue;
    const dtCrowdAgent& ag = CrowdAgent(r);
    if (ag.state != DT_CROWDAGENT_STATE_WALKING) continue;
    const CellSpan s = SpanOf(ag.npos, ag.params.collisionQueryRange, inverseCell);
    for (int z = s.z0; z <= s.z1; ++z)
      for (int x = s.x0; x <= s.x1; ++x) lookedAt.push_back(CellKey(x, z));
  }
  std::sort(lookedAt.begin(), lookedAt.end());
  const auto seen = [&](const dtCrowdAgent& ag) {
    const CellSpan s = SpanOf(ag.npos, ag.params.radius, inverseCell);
    for (int z = s.z0; z <= s.z1; ++z)
      for (int x = s.x0; x <= s.x1; ++x)
        if (std::binary_search(lookedAt.begin(), lookedAt.end(), CellKey(x, z))) return true;
    return false;
  };
  for (const AgentRecord& r : records) {
    if (!r.agent || r.crowd < 0) continue;
    dtCrowdAgent& ag = CrowdAgent(r);
    // The crowd takes up move requests of every agent it holds, standing or not.
    if (ag.state != kParked || Pending(ag) || seen(ag)) continue;
    ag.active = false;
    leftOut.push_back(r.crowd);
  }
}

void NavigationSystem::Impl::BringBackUnseen() {
  for (const int index : leftOut) crowd->getEditableAgent(index)->active = true;
  leftOut.clear();
}

}  // namespace engine
