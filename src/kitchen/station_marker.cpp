/*
 * Works out each frame which message the station needs, and shows or hides the marker to match. A
 * refusal takes precedence over the missing-staff message, and an empty text hides the marker.
 */
#include "kitchen/station_marker.h"

#include "core/scene/fields.h"
#include "kitchen/build_controller.h"
#include "kitchen/chef_controller.h"

namespace game {

namespace {

// A staff member in a drag that the station refuses hovers over it now.
bool RefusedHover(const BuildController& station) {
  // `refusing` alone is not enough: the staff member it names may hover elsewhere by now, so it
  // must name this station in return.
  const ChefController* staff = station.refusing.Get();
  return staff && staff->RefusedBy() == &station;
}

}  // namespace

std::string StationMarker::Message() const {
  const BuildController* s = station.Get();
  if (!s || !s->isActiveAndEnabled()) return {};
  if (s->Full() && RefusedHover(*s)) return fullText;
  if (!s->Staffed()) return emptyText;
  return {};
}

void StationMarker::Update() {
  const std::string message = Message();
  if (engine::Text* label = text.Get(); label && !message.empty()) label->text = message;
  if (engine::GameObject* shown = marker.Get()) shown->SetActive(!message.empty());
}

void StationMarker::OnDisable() {
  // No Update follows a disable, so the last message would otherwise stay up.
  if (engine::GameObject* shown = marker.Get()) shown->SetActive(false);
}

void StationMarker::Visit(engine::FieldVisitor& v) {
  Behaviour::Visit(v);
  v.Field("station", station);
  v.Field("marker", marker);
  v.Field("text", text);
  v.Field("emptyText", emptyText);
  v.Field("fullText", fullText);
}

}  // namespace game
