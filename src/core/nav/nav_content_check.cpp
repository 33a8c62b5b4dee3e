// The navigation content of a scene, checked at load: boxes and settings that the mesh build can
// take, and floors that give agents somewhere to stand.
#include <cmath>
#include <cstdio>
#include <string>
#include <utility>

#include "core/nav/nav_build.h"
#include "core/nav/navigation.h"
#include "core/scene/game_object.h"
#include "core/scene/physics.h"

namespace engine {
namespace {

// Bounds of what a restaurant's floor plan uses, with room to spare: metres from the origin, the
// size of a box, and the scale of an axis.
constexpr float kMaxCoordinate = 1e4f;
constexpr float kMaxSize = 1e4f;
constexpr float kMinScale = 1e-3f;
constexpr float kMaxScale = 1e3f;

// "%g" keeps six significant digits and drops trailing zeros, so the bounds read as 0.001 and
// 10000, and the text stays well within 32 characters.
std::string Number(float value) {
  char text[32];
  std::snprintf(text, sizeof text, "%g", static_cast<double>(value));
  return text;
}

bool Finite(glm::vec3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// Returns the first problem found, or an empty string when the box can be used. Finiteness is
// tested first, so the position check below never has to deal with NaN.
std::string BoxProblem(const GameObject& object, const char* what) {
  const glm::mat4 world = object.transform().localToWorldMatrix();
  for (int c = 0; c < 4; ++c) {
    if (!Finite(glm::vec3(world[c])) || !std::isfinite(world[c][3]))
      return std::string("the ") + what + "'s position, rotation or scale is not a finite number";
  }
  for (int axis = 0; axis < 3; ++axis) {
    // The length of a matrix column is the axis's scale in world space, parents included. The sign
    // is lost: an axis scaled by -2 measures 2 and passes.
    const float scale = glm::length(glm::vec3(world[axis]));
    // Written as a negated range so that a length that overflowed to infinity, or is NaN, is
    // refused as well.
    if (!(scale >= kMinScale && scale <= kMaxScale))
      return std::string("the ") + what + "'s scale along axis " + "xyz"[axis] + " is " +
             Number(scale) + ", not from " + Number(kMinScale) + " to " + Number(kMaxScale);
  }
  const glm::vec3 position(world[3]);
  for (int axis = 0; axis < 3; ++axis) {
    if (std::fabs(position[axis]) > kMaxCoordinate)
      return std::string("the ") + what + "'s position " + Number(position[axis]) + " along " +
             "xyz"[axis] + " is farther than " + Number(kMaxCoordinate) + " from the origin";
  }
  // Without a collider the box keeps NavBox's default unit size and zero center, so there is
  // nothing more to check.
  if (const auto* collider = object.GetComponent<BoxCollider>()) {
    for (int axis = 0; axis < 3; ++axis) {
      const float size = collider->size[axis];
      if (!(size > 0.0f && size <= kMaxSize))
        return std::string("the ") + what + "'s BoxCollider size along " + "xyz"[axis] + " is " +
               Number(size) + ", not above 0 and at most " + Number(kMaxSize);
      if (!(std::fabs(collider->center[axis]) <= kMaxCoordinate))
        return std::string("the ") + what + "'s BoxCollider center is out of bounds";
    }
  }
  return {};
}

std::string SettingsProblem(const NavMeshSettings& s) {
  struct Range {
    const char* name;
    float value, min, max;
    bool zeroAllowed;
  };
  const Range ranges[] = {
      {"agentRadius", s.agentRadius, 0.0f, 10.0f, true},
      {"agentHeight", s.agentHeight, 0.0f, 10.0f, false},
      {"agentMaxClimb", s.agentMaxClimb, 0.0f, 10.0f, true},
      {"cellSize", s.cellSize, 0.0f, 10.0f, false},
      {"cellHeight", s.cellHeight, 0.0f, 10.0f, false},
  };
  for (const Range& r : ranges) {
    // With agentRadius 0, !(0 >= 0) is false and the value passes; with cellSize 0, !(0 > 0) is
    // true and it is refused. NaN fails either comparison.
    const bool low = r.zeroAllowed ? !(r.value >= r.min) : !(r.value > r.min);
    if (low || !(r.value <= r.max))
      return std::string("NavMeshSettings field \"") + r.name + "\" is " + Number(r.value) +
             ", not " + (r.zeroAllowed ? "from 0" : "above 0") + " to " + Number(r.max);
  }
  return {};
}

// Whether the object will be active once the scene starts: it and all its parents are.
bool WillBeActive(const GameObject& object) {
  for (const Transform* t = &object.transform(); t; t = t->parent())
    if (!t->gameObject().activeSelf()) return false;
  return true;
}

}  // namespace

// Returns an empty string when the content is usable. On a problem, object names the culprit, or
// stays null when the floors as a whole give no mesh.
std::string NavigationProblem(const Scene& scene, const GameObject*& object) {
  object = nullptr;
  NavBuildInput input;
  bool any = false;
  for (const auto& o : scene.objects()) {
    if (o->isTemplate()) continue;
    const bool floor = o->GetComponent<NavMeshFloor>() != nullptr;
    const bool obstacle = o->GetComponent<NavMeshObstacle>() != nullptr;
    if (floor || obstacle) {
      // This runs before the active and enabled tests below, so a bad box is reported even on an
      // object that starts switched off. An object that is both floor and obstacle is reported as
      // a floor.
      if (std::string problem = BoxProblem(*o, floor ? "floor" : "obstacle"); !problem.empty()) {
        object = o.get();
        return problem;
      }
    }
    if (const auto* settings = o->GetComponent<NavMeshSettings>()) {
      if (std::string problem = SettingsProblem(*settings); !problem.empty()) {
        object = o.get();
        return problem;
      }
      // The first settings in scene order are used, even from an inactive object; later ones are
      // only checked. tileCells is not listed below, so it keeps its default.
      if (!any) {
        input.settings = {settings->agentRadius, settings->agentHeight, settings->agentMaxClimb,
                          settings->cellSize, settings->cellHeight};
        any = true;
      }
    }
    NavBox box;
    box.toWorld = o->transform().localToWorldMatrix();
    if (const auto* collider = o->GetComponent<BoxCollider>()) {
      box.center = collider->center;
      box.size = collider->size;
    }
    if (!WillBeActive(*o)) continue;
    if (floor && o->GetComponent<NavMeshFloor>()->enabled()) input.floors.push_back(box);
    if (obstacle && o->GetComponent<NavMeshObstacle>()->enabled()) input.obstacles.push_back(box);
  }
  // A scene without active, enabled floors is no error: nothing is built or kept.
  if (input.floors.empty()) return {};
  NavBuildResult built = BuildNavMesh(input);
  if (!built.mesh)
    return "the navigation floors give no walkable area" +
           (built.error.empty() ? std::string() : " (" + built.error + ")");
  // The build is found again only by an equal input, and vectors compare in order, so the system
  // must collect its boxes in the same order as the loop above.
  KeepNavBuild(input, std::move(built));
  return {};
}

}  // namespace engine
