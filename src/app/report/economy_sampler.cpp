/*
 * Adds up what happens frame by frame and closes a row for about every sixty seconds of game time.
 * BeforeFrame first accounts for the frame that ran since the previous call, using the step stored
 * then, and afterwards stores the step of the coming frame. Finish accounts for the last frame,
 * which no further call follows. Income and customers come from differences between running
 * totals, idle and full shares from frame counts.
 */
#include "app/report/economy_sampler.h"

#include "agents/ai.h"
#include "agents/idle_state.h"
#include "core/save/scene_save.h"
#include "core/scene/scene.h"
#include "core/scene/scene_manager.h"
#include "economy/game_data.h"
#include "kitchen/chef_controller.h"
#include "service/service_counts.h"
#include "service/table_manager.h"

namespace app {

EconomySampler::Totals EconomySampler::Read() const {
  engine::Scene* scene = engine::SceneManager::active();
  const game::ServiceCounts* counts = scene ? scene->FindSystem<game::ServiceCounts>() : nullptr;
  // Without a scene or its counts the totals are zeros.
  if (!counts) return {};
  return {counts->moneyCredited, counts->gemsSent, counts->customersPaid,
          counts->customersTurnedAway};
}

void EconomySampler::BeforeFrame(float dt) {
  if (!started_) {
    started_ = true;
    atRowStart_ = Read();
  } else {
    FrameRan();
  }
  events_.Look(time_);
  runningDt_ = static_cast<double>(dt);
}

void EconomySampler::FrameRan() {
  CountIdle();  // as the frame left the staff
  time_ += runningDt_;
  // Summed steps can land a hair under sixty seconds; the tolerance closes the row then instead of
  // one frame later.
  if (time_ - rowStart_ >= kRowSeconds - 1e-6) CloseRow();
}

void EconomySampler::CountIdle() {
  engine::Scene* scene = engine::SceneManager::active();
  if (!scene) return;
  if (const game::TableManager* dispatcher = game::TableManager::Instance()) {
    ++frames_;
    fullFrames_ += dispatcher->tables.empty();
  }
  for (const game::AI* agent : scene->FindObjectsOfType<game::AI>()) {
    // Idle is a single shared state object, so comparing pointers is enough.
    const bool idle = agent->activeOrder.get() == game::IdleState::Instance().get();
    if (agent->isChef) {
      ++chefFrames_;
      chefIdleFrames_ += idle;
    } else if (agent->isWaiter) {
      ++waiterFrames_;
      waiterIdleFrames_ += idle;
    }
  }
}

void EconomySampler::CloseRow() {
  const Totals now = Read();
  EconomyRow row;
  row.minute = time_ / 60.0;
  if (engine::Scene* scene = engine::SceneManager::active()) {
    const engine::SaveStore& store = engine::SaveOf(*scene);
    row.money = game::GameData::Money(store);
    row.gems = game::GameData::Gem(store);
  }
  // Totals of 100 at the row's start and 160 now make an income of 60.
  row.income = now.credited - atRowStart_.credited;
  row.gemsEarned = static_cast<double>(now.gems - atRowStart_.gems);
  row.paid = now.paid - atRowStart_.paid;
  row.turnedAway = now.turnedAway - atRowStart_.turnedAway;
  auto share = [](std::int64_t part, std::int64_t all) {
    return all > 0 ? static_cast<double>(part) / static_cast<double>(all) : 0.0;
  };
  row.chefIdle = share(chefIdleFrames_, chefFrames_);
  row.waiterIdle = share(waiterIdleFrames_, waiterFrames_);
  row.tablesFull = share(fullFrames_, frames_);
  if (engine::Scene* scene = engine::SceneManager::active())
    for (const game::ChefController* staff : scene->FindObjectsOfType<game::ChefController>()) {
      if (staff->Chef)
        ++row.chefLevels[staff->level];
      else if (staff->Whither)
        ++row.waiterLevels[staff->level];
    }
  rows_.push_back(row);
  // The same reading ends this row and starts the next, so nothing credited between rows is lost
  // or counted twice.
  atRowStart_ = now;
  rowStart_ = time_;
  chefFrames_ = chefIdleFrames_ = waiterFrames_ = waiterIdleFrames_ = frames_ = fullFrames_ = 0;
}

void EconomySampler::Finish() {
  // Does nothing before the first frame or when called a second time, so the last frame is not
  // counted twice.
  if (!started_) return;
  FrameRan();
  events_.Look(time_);
  if (time_ > rowStart_ + 1e-6) CloseRow();
  started_ = false;
}

}  // namespace app
