// The debug overlay behind F1: frame rate, the navigation mesh and agents' paths, each agent's
// state, and the game's own lines (debug_hooks.h). Drawn with ImGui inside the ImGui frame.
#pragma once

#include <string>
#include <vector>

#include "app/window/shape_renderer.h"

namespace engine {
class Scene;
class GameObject;
}  // namespace engine

namespace app::window {

struct FrameStats {
  float framesPerSecond = 0.0f;
  float frameMilliseconds = 0.0f;  // measured, between frames
  float drawMilliseconds = 0.0f;   // drawing alone, last drawn frame
  std::size_t shapes = 0;
  int drawCalls = 0;
};

class DebugOverlay {
 public:
  bool open = false;
  bool showNavMesh = true;
  // Where the overlay's window first opens, in ImGui coordinates: below the HUD's top bar.
  float top = 8.0f;

  // The ImGui window (inside an ImGui frame).
  void Draw(engine::Scene& scene, const FrameStats& stats);
  // World-space lines to draw over the scene this frame.
  std::vector<DebugLine> Lines(engine::Scene& scene) const;
};

// One line per agent (an object with a NavMeshAgent, else the owner of an Animator): its name
// and its state, from the game's hook or the animator's true parameters.
std::vector<std::string> AgentLines(const engine::Scene& scene);

}  // namespace app::window
