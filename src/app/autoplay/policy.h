// How the player robot chooses its next gesture from what it sees (scene_look.h), as a sensible
// player would, in this order:
//   1. an open purchase panel: unlock when the gems cover it, else close it;
//   2. a tutorial hint's hand: unlock the slot it stands on, place staff on the station it stands
//      on, or tap the view button it points at;
//   3. the cheapest unlock that the gems cover (switching to its view first);
//   4. staff onto a station of this view that has fewer staff than places, the highest icon first;
//   5. a merge of the two lowest equal icons of this view's board;
//   6. when the stations of this view are full and the board holds a higher icon than a
//      station's lowest staff member: that staff member lifted back onto a free cell (4 then puts
//      the higher icon in its place, 5 merges it);
//   7. a purchase of the staff kind wanted next (the busier kind over about the last minute;
//      before both work, about one waiter to two chefs), when its button is usable and its board
//      has a free cell;
//   8. a switch to the other view when something of 4, 5 or 7 waits there.
// Nothing to do: it looks again a little later.
#pragma once

#include <optional>
#include <string>

#include "app/autoplay/gesture.h"
#include "app/autoplay/scene_look.h"

namespace app::autoplay {

struct Plan {
  Gesture gesture;
  std::string what;     // "buy chef", "merge 2", "place Fry Station", "unlock Table 5 Slot", ...
  double settle = 0.0;  // seconds to let the game settle after it (a view switch blends)
};

std::optional<Plan> Decide(const SceneLook& look);

}  // namespace app::autoplay
