// The fields that the game's components need filled for the restaurant to run, checked on every
// scene file as it loads: the buy buttons and their boards, the staff templates, the unlock
// slots, the tutorial, the two views and their framing. A scene that leaves one of them empty
// or pointing at the wrong kind of object is refused with a content error that names the
// object, the component and the field, instead of starting a restaurant that never serves.
#pragma once

#include <string>

namespace engine {
class Scene;
}

namespace game {

// PCam's minHalfHeight is at most this many times its sceneWidth: a view more than eight times
// as tall as it is wide (twice the half height over the width) shows nothing a player can use.
inline constexpr float kMaxHalfHeightPerWidth = 4.0f;

// The scene check: throws ContentError at the first field found wrong.
void CheckComponentFields(const engine::Scene& scene, const std::string& file);

}  // namespace game
