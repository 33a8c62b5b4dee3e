/*
 * Runs the demo restaurant for 40 simulated seconds and prints what it is doing: frame cost, agent
 * states and queue sizes along the way, then the position and navigation state of each agent found
 * and the kept log lines. It holds no expectations, so it fails only through a crash or an
 * escaping exception; its output is meant to be read.
 */
#include <gtest/gtest.h>
#include <chrono>
#include "analytics/agent_states.h"
#include "analytics/service_counts.h"
#include "core/log.h"
#include "core/save_store.h"
#include "core/scene.h"
#include "core/scene_loader.h"
#include "core/navigation.h"
#include "game_components.h"
#include "service/table_manager.h"
TEST(Dbg, Demo) {
  game::RegisterGameComponents();
  engine::SaveStore store; engine::SaveStore::CurrentScope scope(store);
  engine::Scene scene("demo", 3); scene.MakeCurrent();
  engine::LoadSceneFile(scene, std::string(CONTENT_DIR) + "/scenes/restaurant_demo.json", CONTENT_DIR);
  scene.Start();
  for (int s = 0; s < 40; ++s) {
    // Times 60 frames, one simulated second, on the wall clock; a value under 1000 ms is faster
    // than real time.
    auto t0 = std::chrono::steady_clock::now();
    for (int i = 0; i < 60; ++i) scene.Frame(1.0f/60);
    double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now()-t0).count();
    // Prints the first four seconds, then every fifth pass. As t is s + 1, the lines read t=1, 2,
    // 3, 4, 6, 11 and so on up to 36.
    if (s % 5 == 0 || s < 4) {
      printf("t=%d ms=%.1f ", s+1, ms);
      for (auto& [k,v] : game::CountAgentStates(scene)) printf("%s=%d ", k.c_str(), v);
      auto* m = game::TableManager::Instance();
      printf("| tables=%zu waiters=%zu meals=%zu foods=%zu served=%ld\n", m->tables.size(), m->waiter.size(), m->meals.size(), m->foods.size(), static_cast<long>(game::ServiceCounts::Get().customersServed));
    }
  }
  for (auto* ai : scene.FindObjectsOfType<game::AI>()) {
    auto d = ai->navAgent()->destination(); auto v = ai->navAgent()->velocity();
    printf("%s %s pos=(%.2f,%.2f,%.2f) onmesh=%d rem=%.2f dest=(%.2f,%.2f) vel=(%.2f,%.2f) upd=%d path=%zu\n", ai->gameObject().name().c_str(), game::StateName(ai->activeOrder.get()),
      ai->transform().position().x, ai->transform().position().y, ai->transform().position().z, ai->navAgent()->isOnNavMesh(), ai->navAgent()->remainingDistance(), d.x, d.z, v.x, v.z, ai->navAgent()->updatePosition, ai->navAgent()->path().size());
  }
  for (auto& l : engine::Log::Lines()) printf("log: %s\n", l.c_str());
}
