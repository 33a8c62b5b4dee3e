/*
 * Builds the overlay's window from frame figures, hook output, agent states and the end of the
 * log, and hands navigation lines back as plain data. Hooks live in one shared object that is read
 * afresh on each use, so a hook set later takes effect at the next draw. The open and showNavMesh
 * flags tie the two halves together: the window edits them, and Lines obeys them.
 */
#include "app/window/debug_overlay.h"

#include <cstdio>
#include <set>

#include <imgui.h>

#include "app/window/debug_hooks.h"
#include "core/nav/nav_agent.h"
#include "core/nav/navigation.h"
#include "core/scene/animator.h"
#include "core/scene/game_object.h"
#include "core/scene/log.h"
#include "core/scene/scene.h"

namespace app {

// The function-local static is built on the first call, so start-up code may set hooks without
// depending on the order of static initialisation.
DebugOverlayHooks& DebugOverlay() {
  static DebugOverlayHooks hooks;
  return hooks;
}

}  // namespace app

namespace app::window {
namespace {

// Joins the names of the true parameters with commas, and gives "-" when there is no animator or
// nothing to report.
std::string AnimatorState(const engine::Animator* animator) {
  if (!animator) return "-";
  std::string state;
  for (const auto& [name, value] : animator->parameters())
    if (value) state += (state.empty() ? "" : ", ") + name;
  // Carrying is read from the weight of layer 1, above one half, and is left out while HavePlate
  // is true.
  if (animator->GetLayerWeight(1) > 0.5f && !animator->GetBool("HavePlate"))
    state += state.empty() ? "carrying" : ", carrying";
  return state.empty() ? "-" : state;
}

std::string StateOf(const engine::GameObject& agent, const engine::Animator* animator) {
  // The app:: is needed: inside app::window the plain name DebugOverlay means the class.
  if (const auto& hook = app::DebugOverlay().stateName) {
    std::string name = hook(agent);
    if (!name.empty()) return name;
  }
  return AnimatorState(animator);
}

}  // namespace

// Two passes over the scene: walking agents first, then animators that the first pass did not
// reach.
std::vector<std::string> AgentLines(const engine::Scene& scene) {
  std::vector<std::string> lines;
  std::set<const engine::Animator*> shown;
  for (const auto& object : scene.objects()) {
    if (object->isTemplate() || !object->activeInHierarchy()) continue;
    const auto* agent = object->GetComponent<engine::NavMeshAgent>();
    if (!agent) continue;
    const auto* animator = object->GetComponentInChildren<engine::Animator>();
    // May insert null for an agent without an animator; the second pass rejects null before it
    // looks here.
    shown.insert(animator);
    char distance[32] = "";
    if (agent->hasPath())
      std::snprintf(distance, sizeof distance, " (%.1f m to go)",
                    static_cast<double>(agent->remainingDistance()));
    lines.push_back(object->name() + ": " + StateOf(*object, animator) + distance);
  }
  // Animated objects that do not walk (a seated model, a prop with its own animator).
  for (const auto& object : scene.objects()) {
    if (object->isTemplate() || !object->activeInHierarchy()) continue;
    const auto* animator = object->GetComponent<engine::Animator>();
    if (!animator || shown.contains(animator)) continue;
    // An animator on a child object is listed under its parent's name, and the state hook gets the
    // parent too.
    const engine::Transform* parent = object->transform().parent();
    const engine::GameObject& owner = parent ? parent->gameObject() : *object;
    lines.push_back(owner.name() + ": " + StateOf(owner, animator));
  }
  return lines;
}

void DebugOverlay::Draw(engine::Scene& scene, const FrameStats& stats) {
  if (!open) return;
  // FirstUseEver applies position and size only while ImGui has no stored ones, so a window the
  // user moved stays put.
  ImGui::SetNextWindowPos(ImVec2(8, top), ImGuiCond_FirstUseEver);
  ImGui::SetNextWindowSize(ImVec2(330, 300), ImGuiCond_FirstUseEver);
  ImGui::SetNextWindowBgAlpha(0.8f);
  // ImGui requires End even when Begin returns false for a collapsed window. Passing open lets the
  // title bar's close button clear it.
  if (!ImGui::Begin("Debug (F1)", &open)) {
    ImGui::End();
    return;
  }
  ImGui::Text("%.1f frames per second, %.2f ms a frame", static_cast<double>(stats.framesPerSecond),
              static_cast<double>(stats.frameMilliseconds));
  ImGui::Text("drawing %.2f ms: %zu shapes in %d draw calls",
              static_cast<double>(stats.drawMilliseconds), stats.shapes, stats.drawCalls);
  ImGui::Text("scene %s, game time %.1f s, %zu objects", scene.name().c_str(), scene.time(),
              scene.objects().size());
  ImGui::Checkbox("navigation mesh and paths", &showNavMesh);

  if (const auto& extra = app::DebugOverlay().extraLines) {
    ImGui::Separator();
    // Unformatted, so a percent sign in a line is not taken for a format.
    for (const std::string& line : extra()) ImGui::TextUnformatted(line.c_str());
  }
  if (ImGui::CollapsingHeader("Agents", ImGuiTreeNodeFlags_DefaultOpen)) {
    for (const std::string& line : AgentLines(scene)) ImGui::TextUnformatted(line.c_str());
  }
  if (ImGui::CollapsingHeader("Log")) {
    const auto& log = engine::Log::Lines();
    // Shows the last 30 lines: with 100 logged it starts at 70, and with fewer than 30 the test
    // keeps the unsigned subtraction from wrapping.
    const std::size_t first = log.size() > 30 ? log.size() - 30 : 0;
    for (std::size_t i = first; i < log.size(); ++i) ImGui::TextUnformatted(log[i].c_str());
  }
  ImGui::End();
}

std::vector<DebugLine> DebugOverlay::Lines(engine::Scene& scene) const {
  std::vector<DebugLine> lines;
  if (!open || !showNavMesh) return lines;
  for (const engine::NavDebugLine& l : engine::NavigationDebugLines(scene))
    lines.push_back(DebugLine{l.start, l.end, l.colour});
  return lines;
}

}  // namespace app::window
