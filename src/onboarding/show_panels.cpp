/*
 * Switches on each listed panel that resolves to an object and passes over the entries that do
 * not.
 */
#include "onboarding/show_panels.h"

#include "core/scene/fields.h"

namespace game {

void ShowPanels::ShowAllPanels() {
  for (const auto& panel : panels)
    if (engine::GameObject* p = panel.Get()) p->SetActive(true);
}

void ShowPanels::Visit(engine::FieldVisitor& v) {
  Behaviour::Visit(v);
  v.Field("panels", panels);
}

}  // namespace game
