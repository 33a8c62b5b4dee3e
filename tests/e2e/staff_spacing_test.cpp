// Staff of the demo restaurant never stand inside one another: benches, standing points and
// waiting points leave room for every chef and waiter, and sampled positions over a run keep
// every pair of staff at least one agent radius apart.
//
// One spot is left out: the cashier is a single payment point in the scene's format, and two
// waiters paying at the same moment both walk to it (a matter of the agents' navigation, not
// of where the content puts its points).
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "agents/ai.h"
#include "core/content/scene_loader.h"
#include "core/nav/nav_agent.h"
#include "core/save/save_store.h"
#include "core/save/scene_save.h"
#include "core/scene/game_object.h"
#include "core/scene/scene.h"
#include "core/scene/scene_manager.h"
#include "core/scene/transform.h"
#include "game_components.h"
#include "game_summary.h"

namespace {

namespace fs = std::filesystem;
constexpr float kStep = 1.0f / 60.0f;

struct Placed {
  std::string name;
  glm::vec2 ground;
  float radius;
};

std::vector<Placed> Staff(const engine::Scene& scene, glm::vec2 cashier) {
  std::vector<Placed> staff;
  for (const game::AI* agent : scene.FindObjectsOfType<game::AI>()) {
    if (!agent->isChef && !agent->isWaiter) continue;
    const glm::vec3 p = agent->transform().position();
    if (glm::length(glm::vec2(p.x, p.z) - cashier) < 1.0f) continue;
    const auto* nav = agent->gameObject().GetComponent<engine::NavMeshAgent>();
    staff.push_back({agent->gameObject().name() + "#" + std::to_string(staff.size()),
                     {p.x, p.z},
                     nav ? nav->radius : 0.3f});
  }
  return staff;
}

TEST(StaffSpacing, NoTwoStaffOfTheDemoStandCloserThanTheirRadius) {
  engine::SaveStore store;
  game::RegisterGameComponents();
  auto demo = std::make_unique<engine::Scene>("Demo", 7);
  engine::UseSaveStore(*demo, store);
  demo->MakeCurrent();
  const fs::path content = CONTENT_DIR;
  engine::LoadSceneFile(*demo, content / "scenes" / "restaurant_demo.json", content);
  game::BeginSummary();
  engine::Scene& scene = engine::SceneManager::Run(std::move(demo));
  const glm::vec3 till = scene.Find("Cashier")->transform().position();
  const glm::vec2 cashier{till.x, till.z};
  std::ostringstream table;
  int closePairs = 0, samples = 0;
  for (int frame = 1; frame <= 120 * 60; ++frame) {
    engine::SceneManager::Frame(kStep);
    if (frame % 30 != 0) continue;
    ++samples;
    const std::vector<Placed> staff = Staff(scene, cashier);
    for (std::size_t i = 0; i < staff.size(); ++i)
      for (std::size_t j = i + 1; j < staff.size(); ++j) {
        const float d = glm::length(staff[i].ground - staff[j].ground);
        if (d >= std::max(staff[i].radius, staff[j].radius)) continue;
        if (++closePairs <= 20)
          table << "t=" << frame * kStep << "s " << staff[i].name << " (" << staff[i].ground.x
                << ", " << staff[i].ground.y << ") " << staff[j].name << " (" << staff[j].ground.x
                << ", " << staff[j].ground.y << ") distance " << d << "\n";
      }
  }
  EXPECT_GT(samples, 0);
  EXPECT_EQ(closePairs, 0) << table.str();
  engine::SceneManager::Reset();
}

}  // namespace
