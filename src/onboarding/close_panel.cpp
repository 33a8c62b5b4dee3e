/*
 * Switches off each listed panel that resolves to an object and passes over the entries that do
 * not.
 */
#include "onboarding/close_panel.h"

#include "core/scene/fields.h"

namespace game {

void ClosePanel::ClosePanelAllPanel() {
  for (const auto& panel : panels)
    if (engine::GameObject* p = panel.Get()) p->SetActive(false);
}

void ClosePanel::Visit(engine::FieldVisitor& v) {
  Behaviour::Visit(v);
  v.Field("panels", panels);
}

}  // namespace game
