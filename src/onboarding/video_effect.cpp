/*
 * Hides one object per press of the key, walking gTot down the list.
 */
#include "onboarding/video_effect.h"

#include "core/scene/fields.h"
#include "core/ui/input.h"

namespace game {

void VideoEffect::Update() {
  if (!engine::Input::GetKeyDown("g")) return;
  if (gTot < 0 || gTot >= static_cast<int>(simpleFood.size())) return;
  if (engine::GameObject* food = simpleFood[static_cast<std::size_t>(gTot)].Get())
    food->SetActive(false);
  // Steps down even when the object is gone, so an empty entry uses up a press.
  --gTot;
}

void VideoEffect::Visit(engine::FieldVisitor& v) {
  Behaviour::Visit(v);
  v.Field("simpleFood", simpleFood);
  v.Field("gTot", gTot);
}

}  // namespace game
