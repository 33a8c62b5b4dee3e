// Stand-in bodies of the waiter's job states: each finishes on its first update. The real job
// behaviour replaces this file.
#include "service/waiter_states.h"

namespace game {

#define GAME_STAND_IN_STATE(Name)                          \
  void Name::EnterState(AI&) {}                            \
  void Name::ExitState(AI&) {}                             \
  void Name::UpdateState(AI& _owner) { _owner.OrderIsDone(); }

GAME_STAND_IN_STATE(TakePlateState)
GAME_STAND_IN_STATE(DropPlateState)
GAME_STAND_IN_STATE(GetPaidState)
GAME_STAND_IN_STATE(LoadCoinsState)
GAME_STAND_IN_STATE(CleanState)
GAME_STAND_IN_STATE(WaiterCompletedAllOrder)

#undef GAME_STAND_IN_STATE

}  // namespace game
