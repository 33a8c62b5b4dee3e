/*
 * Turns changes in seven saved counts and in the tutorial's state into dated events, and converts
 * a list of events to CSV and back. Look compares fresh counts with those the previous look kept,
 * so an event carries the minute of the look that saw it. The reader accepts the header the writer
 * emits and names the number of a line it cannot parse.
 */
#include "app/report/economy_events.h"

#include <iomanip>
#include <sstream>
#include <stdexcept>

#include "core/save/scene_save.h"
#include "core/scene/game_object.h"
#include "economy/game_data.h"
#include "onboarding/tutorial.h"

namespace app {
namespace {

constexpr const char* kHeader = "minute,event";
// Same order as the counts in ReadCounts: Look uses one index for both.
constexpr const char* kWhat[] = {"chef",          "waiter",        "Fry Station", "Burger Station",
                                 "Pizza Station", "Sushi Station", "table"};

void ReadCounts(const engine::SaveStore& store, int (&counts)[7]) {
  using game::GameData;
  const int now[] = {GameData::TotalChef(store),   GameData::TotalWaiter(store),
                     GameData::Fry_Count(store),   GameData::Burger_Count(store),
                     GameData::Pizza_Count(store), GameData::Sushi_Count(store),
                     GameData::Table_Count(store)};
  for (int i = 0; i < 7; ++i) counts[i] = now[i];
}

}  // namespace

void EventWatcher::Look(double gameSeconds) {
  const game::GameData* wallet = game::GameData::instance.Get();
  // The kept counts and the tutorial flag stay as they were, so the next look that finds a wallet
  // compares with them.
  if (!wallet) return;  // no restaurant (yet)
  int now[kCounts];
  ReadCounts(engine::SaveOf(wallet->scene()), now);
  const double minute = gameSeconds / 60.0;
  // A count that goes from 2 to 4 adds two events with the same minute; one that falls adds none.
  // Before the first look has stored its counts, started_ keeps the loop from running.
  for (int i = 0; i < kCounts && started_; ++i)
    for (int n = counts_[i]; n < now[i]; ++n) events_.push_back({minute, kWhat[i]});
  for (int i = 0; i < kCounts; ++i) counts_[i] = now[i];
  started_ = true;
  const game::Tutorial* tutorial = game::Tutorial::instance.Get();
  // A scene whose tutorial starts at its last step hides it on the first frame: it never ran.
  const bool running = tutorial && tutorial->gameObject().activeInHierarchy() &&
                       (tutorialRan_ || tutorial->tutorialCount < game::Tutorial::kLastStep);
  if (tutorialRan_ && !running) events_.push_back({minute, "tutorial end"});
  tutorialRan_ = running;
}

std::string EventsCsv(const std::vector<EconomyEvent>& events) {
  std::ostringstream csv;
  csv << kHeader << "\n" << std::setprecision(10);
  for (const EconomyEvent& e : events) csv << e.minute << "," << e.what << "\n";
  return csv.str();
}

std::vector<EconomyEvent> ReadEventsCsv(const std::string& text) {
  std::istringstream in(text);
  std::string line;
  if (!std::getline(in, line) || line != kHeader)
    throw std::runtime_error("line 1: not a table of events");
  std::vector<EconomyEvent> events;
  for (int number = 2; std::getline(in, line); ++number) {
    if (line.empty()) continue;
    const std::size_t comma = line.find(',');
    try {
      // Thrown inside the try so that the handler below adds the line number, as it does for a
      // minute std::stod rejects.
      if (comma == std::string::npos || comma + 1 == line.size())
        throw std::runtime_error("minute,event expected");
      events.push_back({std::stod(line.substr(0, comma)), line.substr(comma + 1)});
    } catch (const std::exception& e) {
      throw std::runtime_error("line " + std::to_string(number) + ": " + e.what());
    }
  }
  return events;
}

}  // namespace app
