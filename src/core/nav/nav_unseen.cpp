// Standing agents that no walker can see are left out of the crowd's step. The crowd sorts every
// agent it holds into its proximity grid and runs each of its loops over all of them, though
// only its walkers are steered and only their neighbour queries look at the others. A standing
// agent sharing no grid cell with any walker's query never turns up in one: leaving it out
// changes no walker's neighbours (nor their order, which follows the agents' indices), so the
// walkers' steering, avoidance and collisions stay exactly as they were.
#include <algorithm>

#include <DetourProximityGrid.h>

#include "core/nav/nav_system_impl.h"

namespace engine {

using nav::CellSpan;
using nav::kParked;
using nav::Pending;

namespace {

// Up to this many walkers, each standing agent is checked against each walker's query.
constexpr std::size_t kFewLooks = 8;

// floor() for values well inside int's range, without a call into the maths library.
int FloorToInt(float v) {
  const int i = static_cast<int>(v);
  return v < static_cast<float>(i) ? i - 1 : i;
}

// The cells that the crowd's grid covers with the square of the given half width round at,
// computed as the grid itself does.
CellSpan SpanOf(const float* at, float half, float inverseCell) {
  return {FloorToInt((at[0] - half) * inverseCell), FloorToInt((at[2] - half) * inverseCell),
          FloorToInt((at[0] + half) * inverseCell), FloorToInt((at[2] + half) * inverseCell)};
}

}  // namespace

void NavigationSystem::Impl::MarkLookedAt(const CellSpan& all) {
  const int width = all.x1 - all.x0 + 1, height = all.z1 - all.z0 + 1;
  lookedAt.assign(static_cast<std::size_t>(width * height), 0);
  for (const CellSpan& s : looks)
    for (int z = s.z0; z <= s.z1; ++z)
      for (int x = s.x0; x <= s.x1; ++x)
        lookedAt[static_cast<std::size_t>((z - all.z0) * width + x - all.x0)] = 1;
}

void NavigationSystem::Impl::LeaveOutUnseen() {
  leftOut.clear();
  if (!leaveOutUnseen) return;
  const float inverseCell = 1.0f / crowd->getGrid()->getCellSize();
  // The cells that the walkers' neighbour queries look at this step, and the standing agents
  // that might be left out.
  looks.clear();
  CellSpan all{0, 0, -1, -1};
  for (const AgentRecord& r : records) {
    if (!r.agent || r.crowd < 0) continue;
    dtCrowdAgent& ag = CrowdAgent(r);
    if (ag.state == kParked) {
      // The crowd takes up move requests of every agent it holds, standing or not.
      if (!Pending(ag)) leftOut.push_back(&ag);
      continue;
    }
    if (ag.state != DT_CROWDAGENT_STATE_WALKING) continue;
    const CellSpan s = SpanOf(ag.npos, ag.params.collisionQueryRange, inverseCell);
    all = looks.empty() ? s
                        : CellSpan{std::min(all.x0, s.x0), std::min(all.z0, s.z0),
                                   std::max(all.x1, s.x1), std::max(all.z1, s.z1)};
    looks.push_back(s);
  }
  // An agent's cells meet a query's when, on each axis, its lowest cell is not beyond the
  // query's highest nor its highest below the query's lowest. Before the flooring, as floats:
  // floor(v) <= n exactly when v < n + 1, and floor(v) >= n exactly when v >= n.
  const auto meets = [inverseCell](const dtCrowdAgent& ag, const CellSpan& s) {
    const float r = ag.params.radius;
    return (ag.npos[0] - r) * inverseCell < static_cast<float>(s.x1 + 1) &&
           (ag.npos[0] + r) * inverseCell >= static_cast<float>(s.x0) &&
           (ag.npos[2] - r) * inverseCell < static_cast<float>(s.z1 + 1) &&
           (ag.npos[2] + r) * inverseCell >= static_cast<float>(s.z0);
  };
  const auto leaveOutUnless = [&](auto&& seen) {
    std::size_t kept = 0;
    for (dtCrowdAgent* ag : leftOut) {
      if (seen(*ag)) continue;
      ag->active = false;
      leftOut[kept++] = ag;
    }
    leftOut.resize(kept);
  };
  // A few walkers: each agent against each query. Many: against a map of the cells looked at.
  if (looks.size() <= kFewLooks) {
    leaveOutUnless([&](const dtCrowdAgent& ag) {
      for (const CellSpan& s : looks)
        if (meets(ag, s)) return true;
      return false;
    });
    return;
  }
  MarkLookedAt(all);
  const int width = all.x1 - all.x0 + 1;
  leaveOutUnless([&](const dtCrowdAgent& ag) {
    if (!meets(ag, all)) return false;
    const CellSpan s = SpanOf(ag.npos, ag.params.radius, inverseCell);
    for (int z = std::max(s.z0, all.z0); z <= std::min(s.z1, all.z1); ++z)
      for (int x = std::max(s.x0, all.x0); x <= std::min(s.x1, all.x1); ++x)
        if (lookedAt[static_cast<std::size_t>((z - all.z0) * width + x - all.x0)]) return true;
    return false;
  });
}

void NavigationSystem::Impl::BringBackUnseen() {
  for (dtCrowdAgent* ag : leftOut) ag->active = true;
  leftOut.clear();
}

}  // namespace engine
