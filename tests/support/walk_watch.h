// Watches every walk (GoSamewhereState order) of every agent of a scene, frame by frame, and
// keeps the worst offence against the pace of walking:
//   - a move in one frame further than the speed allows, beyond the crowd's push out of an
//     overlap (a jump);
//   - a walk that covers more ground than its speed allows in the time it took (a jump, or an
//     arrival sooner than the path's length over the speed);
//   - a walk that ends while the planned path still had more left than the ground covered could
//     have shortened it (an arrival before the path was walked), or far from its goal however
//     long it took (a walker held up and taken for arrived), unless others stand between the
//     walker and its goal, one next to the other (a queue at a shared spot);
//   - a walk that lasts longer than its planned length over its speed plus a margin (a walker
//     that never arrives).
// Call Frame(scene) after every frame. Walks that are still going when the run ends count with
// the time they have taken so far.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <sstream>
#include <string>

#include <glm/glm.hpp>

#include "agents/ai.h"
#include "agents/go_samewhere_state.h"
#include "core/nav/nav_agent.h"
#include "core/scene/scene.h"

namespace test {

class WalkWatch {
 public:
  // Slack for a walk's first and last frames, acceleration and steering round others.
  static constexpr float kPaceSlack = 0.15f;   // seconds
  static constexpr float kLongFactor = 1.5f;   // of the planned time
  static constexpr float kLongMargin = 10.0f;  // seconds more

  explicit WalkWatch(float step) : step_(step) {}

  void Frame(const engine::Scene& scene) {
    ++frame_;
    for (const game::AI* agent : scene.FindObjectsOfType<game::AI>()) {
      auto* walk = dynamic_cast<const game::GoSamewhereState*>(agent->activeOrder.get());
      const engine::NavMeshAgent* nav = agent->gameObject().GetComponent<engine::NavMeshAgent>();
      Walk& w = walks_[agent];
      const bool known = w.seen != 0;
      w.seen = frame_;
      const glm::vec3 here = agent->transform().position();
      if (w.walk != walk) {
        if (w.walk) End(scene, *agent, w, nav);
        // The walk began in this frame: its first move is the one from where the agent stood
        // at the end of the last frame.
        const glm::vec3 before = known ? w.last : here;
        w = Walk{};
        w.walk = walk;
        w.seen = frame_;
        w.last = here;
        if (walk && nav) {
          w.time = step_;
          w.covered = Horizontal(here, before);
          Step(*agent, w, w.covered, *nav);
          w.planned = nav->remainingDistance() + w.covered;
          w.goal = nav->path().empty() ? here : nav->path().back();
          w.speed = nav->speed;
        }
        continue;
      }
      if (!walk || !nav) {
        w.last = here;
        continue;
      }
      w.time += step_;
      const float moved = Horizontal(here, w.last);
      w.covered += moved;
      w.last = here;
      w.speed = std::max(w.speed, nav->speed);
      Step(*agent, w, moved, *nav);
      CheckLength(*agent, w);
    }
    // A destroyed agent's entry goes, so that a new agent made at its address starts afresh.
    std::erase_if(walks_, [this](const auto& entry) { return entry.second.seen != frame_; });
  }

  // The worst pace seen (covered ground over the time it took, as a multiple of the speed): at
  // most 1 when no walk went faster than its agent can.
  float fastest() const { return fastest_; }
  const std::string& fastestWhat() const { return fastestWhat_; }
  // The most path left at the end of a walk beyond what the ground covered explains, in units.
  float shortest() const { return shortest_; }
  const std::string& shortestWhat() const { return shortestWhat_; }
  // The walk that took longest beyond its planned time and margin, in seconds (0: none over).
  float overdue() const { return overdue_; }
  const std::string& overdueWhat() const { return overdueWhat_; }
  // The largest move of one frame beyond what the speed allows, in units (0: no jump).
  float jump() const { return jump_; }
  const std::string& jumpWhat() const { return jumpWhat_; }
  int walksEnded() const { return ended_; }

 private:
  struct Walk {
    const game::GoSamewhereState* walk = nullptr;
    float planned = 0.0f;  // the path's length when the walk began
    float covered = 0.0f;  // ground covered since
    float time = 0.0f;
    float speed = 0.0f;
    glm::vec3 goal{0.0f};  // where the path planned at the start leads
    glm::vec3 last{0.0f};
    std::int64_t seen = 0;
  };

  static float Horizontal(glm::vec3 a, glm::vec3 b) { return std::hypot(a.x - b.x, a.z - b.z); }

  std::string Describe(const game::AI& agent, const Walk& w) const {
    std::ostringstream s;
    s << agent.gameObject().name() << ": planned " << w.planned << ", covered " << w.covered
      << " in " << w.time << " s at speed " << w.speed;
    return s.str();
  }

  // Whether a line of others, each within touching reach of the one before, leads from where
  // the walker stopped to within reach of its goal: a walker stops on touching another that
  // stopped on its way to the same spot, so a queue stops it as short as the queue is long.
  static bool QueuedShort(const engine::Scene& scene, const game::AI& agent, glm::vec3 goal,
                          float reach, float touch) {
    glm::vec3 at = agent.transform().position();
    const auto others = scene.FindObjectsOfType<game::AI>();
    for (std::size_t hops = 0; hops <= others.size(); ++hops) {
      if (Horizontal(at, goal) <= reach) return true;
      bool found = false;
      glm::vec3 next = at;
      for (const game::AI* other : others) {
        if (other == &agent) continue;
        const glm::vec3 there = other->transform().position();
        if (Horizontal(at, there) <= touch && Horizontal(there, goal) < Horizontal(next, goal)) {
          next = there;
          found = true;
        }
      }
      if (!found) return false;
      at = next;
    }
    return false;
  }

  void End(const engine::Scene& scene, const game::AI& agent, const Walk& w,
           const engine::NavMeshAgent* nav) {
    ++ended_;
    if (w.speed <= 0.0f) return;
    const float pace = w.covered / (w.speed * (w.time + kPaceSlack));
    if (pace > fastest_) {
      fastest_ = pace;
      fastestWhat_ = Describe(agent, w);
    }
    // A walk ends on arrival: the path it planned has been walked, less the stopping distance
    // and what others standing on the spot keep it from.
    // Another walker standing on the spot stops it up to one and a half contacts from that
    // walker, which stands within a contact of the spot (a contact: two radii).
    const float allowance = nav ? nav->stoppingDistance + 2.5f * 2.0f * nav->radius : 1.0f;
    // Path left unwalked, or (however long the walk took) ground left between it and its goal.
    float unexplained = w.planned - w.covered - allowance;
    if (w.time * w.speed >= w.planned - allowance) unexplained = 0.0f;
    unexplained =
        std::max(unexplained, Horizontal(agent.transform().position(), w.goal) - allowance);
    if (unexplained > shortest_ &&
        !(nav && QueuedShort(scene, agent, w.goal, allowance, 1.5f * 2.0f * nav->radius + 0.05f))) {
      shortest_ = unexplained;
      shortestWhat_ = Describe(agent, w);
    }
  }

  void Step(const game::AI& agent, const Walk& w, float moved, const engine::NavMeshAgent& nav) {
    // The crowd pushes a walker out of another agent it overlaps (two staff members placed on
    // one spot) by up to their two radii at once: more than that is a jump.
    const float beyond = moved - nav.speed * step_ - 2.0f * nav.radius;
    if (beyond > jump_) {
      jump_ = beyond;
      const glm::vec3 at = agent.transform().position();
      jumpWhat_ = Describe(agent, w) + ", " + std::to_string(moved) + " in frame " +
                  std::to_string(frame_) + " to (" + std::to_string(at.x) + ", " +
                  std::to_string(at.z) + ")";
    }
  }

  void CheckLength(const game::AI& agent, const Walk& w) {
    if (w.speed <= 0.0f) return;
    const float over = w.time - (w.planned / w.speed * kLongFactor + kLongMargin);
    if (over > overdue_) {
      overdue_ = over;
      overdueWhat_ = Describe(agent, w);
    }
  }

  float step_;
  std::int64_t frame_ = 0;
  std::map<const game::AI*, Walk> walks_;
  float fastest_ = 0.0f;
  std::string fastestWhat_;
  float shortest_ = 0.0f;
  std::string shortestWhat_;
  float overdue_ = 0.0f;
  std::string overdueWhat_;
  float jump_ = 0.0f;
  std::string jumpWhat_;
  int ended_ = 0;
};

}  // namespace test
