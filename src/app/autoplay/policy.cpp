#include "app/autoplay/policy.h"

#include <algorithm>
#include <map>

#include <glm/geometric.hpp>

#include "core/scene/game_object.h"

namespace app::autoplay {
namespace {

// The camera blends for half a second after a switch and the board's saving is locked as long.
constexpr double kSwitchSettle = 0.8;
// A hand stands at most this far from what it points at, in reference pixels (1080 x 1920).
constexpr float kHandReach = 200.0f;

View Other(View v) { return v == View::Kitchen ? View::Restaurant : View::Kitchen; }
// The view whose board and stations a kind of staff belongs to.
View ViewOf(bool waiters) { return waiters ? View::Restaurant : View::Kitchen; }

Plan SwitchTo(const SceneLook& look, View view) {
  return {Tap(look.viewButtons[static_cast<int>(view)]),
          view == View::Kitchen ? "view kitchen" : "view restaurant", kSwitchSettle};
}

// The cell of the highest icon; none on an empty board.
const CellLook* HighestIcon(const BoardLook& board) {
  const CellLook* best = nullptr;
  for (const CellLook& cell : board.cells)
    if (cell.level > 0 && (!best || cell.level > best->level)) best = &cell;
  return best;
}

Plan PlaceOn(const BoardLook& board, const CellLook& icon, const StationLook& station) {
  // Out of the board by its title, so that the staff member leaves the board where no icon is.
  return {Drag(icon.at, {board.title, station.at, station.at}), "place " + station.name, 0.3};
}

std::optional<Plan> Unlock(const SceneLook& look, const UnlockLook& unlock) {
  if (unlock.view != look.view) return SwitchTo(look, unlock.view);
  if (!unlock.onScreen) return std::nullopt;
  return Plan{Tap(unlock.at), "open " + unlock.slot, 0.2};
}

// The two cells of the lowest level that two icons share; none without such a pair.
std::optional<std::pair<const CellLook*, const CellLook*>> LowestPair(const BoardLook& board) {
  std::map<int, const CellLook*> first;
  std::optional<std::pair<const CellLook*, const CellLook*>> best;
  for (const CellLook& cell : board.cells) {
    if (cell.level <= 0) continue;
    auto [it, fresh] = first.emplace(cell.level, &cell);
    if (!fresh && (!best || cell.level < best->first->level))
      best = std::make_pair(&cell, it->second);
  }
  return best;
}

Plan Merge(const std::pair<const CellLook*, const CellLook*>& pair) {
  return {Drag(pair.first->at, {pair.second->at}), "merge " + std::to_string(pair.first->level),
          0.2};
}

Plan Buy(const SceneLook& look) {
  return {Tap(look.board().buy), look.view == View::Kitchen ? "buy chef" : "buy waiter", 0.2};
}

// A hand on a world object: the slot to unlock or the station to staff.
std::optional<Plan> FollowHandOn(const SceneLook& look, const std::string& name) {
  for (const UnlockLook& unlock : look.unlocks)
    if (unlock.slot == name && unlock.charge <= look.gems) return Unlock(look, unlock);
  for (const StationLook& station : look.stations) {
    if (station.name != name) continue;
    if (ViewOf(station.waiters) != look.view) return SwitchTo(look, ViewOf(station.waiters));
    const BoardLook& board = look.board();
    if (const CellLook* icon = HighestIcon(board); icon && station.onScreen)
      return PlaceOn(board, *icon, station);
    if (board.buyUsable && board.FreeCells() > 0) return Buy(look);
  }
  return std::nullopt;
}

// A hand at a place of the screen: the view button or buy button next to it, or, over the
// board, a merge when two icons match (else the board's usual work follows).
std::optional<Plan> FollowHandAt(const SceneLook& look, glm::vec2 at, float reach) {
  for (const View view : {View::Kitchen, View::Restaurant})
    if (view != look.view && glm::distance(at, look.viewButtons[static_cast<int>(view)]) < reach)
      return SwitchTo(look, view);
  const BoardLook& board = look.board();
  // A hand beside the buy button stands off its edge, not its centre: the button is wide.
  const glm::vec2 offEdge = glm::max(glm::abs(at - board.buy) - board.buyHalfSize, glm::vec2(0.0f));
  const bool nearBuy = glm::length(offEdge) < reach;
  bool overBoard = glm::distance(at, board.title) < reach;
  for (const CellLook& cell : board.cells)
    overBoard = overBoard || glm::distance(at, cell.at) < reach;
  if (nearBuy) {
    if (board.buyUsable && board.FreeCells() > 0) return Buy(look);
  } else if (overBoard) {
    if (auto pair = LowestPair(board)) return Merge(*pair);
  }
  return std::nullopt;
}

std::optional<Plan> FollowHand(const SceneLook& look) {
  if (look.hand->target) return FollowHandOn(look, look.hand->target->name());
  return FollowHandAt(look, look.hand->at, kHandReach * look.scale);
}

std::optional<Plan> CheapestUnlock(const SceneLook& look) {
  std::vector<const UnlockLook*> affordable;
  for (const UnlockLook& unlock : look.unlocks)
    if (unlock.charge <= look.gems) affordable.push_back(&unlock);
  std::stable_sort(affordable.begin(), affordable.end(),
                   [](const UnlockLook* a, const UnlockLook* b) { return a->charge < b->charge; });
  for (const UnlockLook* unlock : affordable)
    if (auto plan = Unlock(look, *unlock)) return plan;
  return std::nullopt;
}

// The station of view's kind with the most room, or none when every one is full.
const StationLook* ShortStation(const SceneLook& look, View view, bool mustBeOnScreen) {
  const StationLook* best = nullptr;
  for (const StationLook& s : look.stations) {
    if (ViewOf(s.waiters) != view || s.staff >= s.places || (mustBeOnScreen && !s.onScreen))
      continue;
    if (!best || s.places - s.staff > best->places - best->staff) best = &s;
  }
  return best;
}

// The kind that holds the restaurant back: the busier one, as watched; before both have been
// watched, about one waiter to two chefs, a chef first.
View ShortKind(const SceneLook& look) {
  if (look.busy[0] >= 0.0 && look.busy[1] >= 0.0)
    return look.busy[1] > look.busy[0] ? View::Restaurant : View::Kitchen;
  return look.waitersBought * 2 < look.chefsBought ? View::Restaurant : View::Kitchen;
}

// The kind bought next: the one the restaurant is short of; the other kind when the wanted one
// costs many times more (prices leap past the end of their table).
View WantedKind(const SceneLook& look) {
  constexpr float kFarDearer = 2.5f;
  const View wanted = ShortKind(look);
  const float price = look.boards[static_cast<int>(wanted)].price;
  const float other = look.boards[static_cast<int>(Other(wanted))].price;
  return other > 0.0f && price > kFarDearer * other ? Other(wanted) : wanted;
}

bool CanBuy(const SceneLook& look, View view) {
  const BoardLook& board = look.boards[static_cast<int>(view)];
  if (board.FreeCells() == 0 || WantedKind(look) != view) return false;
  // The hidden view's button is not refreshed: its last price stands for it.
  return view == look.view ? board.buyUsable : board.price <= look.money;
}

bool WorkWaits(const SceneLook& look, View view) {
  const BoardLook& board = look.boards[static_cast<int>(view)];
  return (HighestIcon(board) && ShortStation(look, view, false)) || LowestPair(board) ||
         CanBuy(look, view);
}

// A free cell of board; none on a full board.
const CellLook* FreeCell(const BoardLook& board) {
  for (const CellLook& cell : board.cells)
    if (cell.level == 0) return &cell;
  return nullptr;
}

// When every station of this view is full and the board holds a higher icon than a station's
// lowest staff member: that staff member back onto a free cell, so that the icon takes its place.
std::optional<Plan> Upgrade(const SceneLook& look) {
  const BoardLook& board = look.board();
  const CellLook* icon = HighestIcon(board);
  const CellLook* free = FreeCell(board);
  if (!icon || !free) return std::nullopt;
  for (const StationLook& station : look.stations) {
    if (ViewOf(station.waiters) != look.view || station.lowestLevel >= icon->level) continue;
    for (const StaffLook& member : station.members)
      if (member.level == station.lowestLevel && member.onScreen)
        return Plan{Drag(member.at, {board.title, free->at}), "lift " + station.name, 0.3};
  }
  return std::nullopt;
}

std::optional<Plan> BoardWork(const SceneLook& look) {
  const BoardLook& board = look.board();
  if (const CellLook* icon = HighestIcon(board))
    if (const StationLook* station = ShortStation(look, look.view, true))
      return PlaceOn(board, *icon, *station);
  if (auto pair = LowestPair(board)) return Merge(*pair);
  if (auto plan = Upgrade(look)) return plan;
  if (CanBuy(look, look.view)) return Buy(look);
  return std::nullopt;
}

}  // namespace

std::optional<Plan> Decide(const SceneLook& look) {
  if (!look.ready) return std::nullopt;
  if (look.panel) {
    if (look.panel->charge <= look.gems)
      return Plan{Tap(look.panel->buy), "unlock " + look.panel->slot, 0.3};
    return Plan{Tap(look.panel->close), "close " + look.panel->slot, 0.2};
  }
  if (look.hand)
    if (auto plan = FollowHand(look)) return plan;
  if (auto plan = CheapestUnlock(look)) return plan;
  if (auto plan = BoardWork(look)) return plan;
  if (WorkWaits(look, Other(look.view))) return SwitchTo(look, Other(look.view));
  return std::nullopt;
}

}  // namespace app::autoplay
