// A component that writes its text to the log when its action "Write" runs: scenes made for
// scripted runs and tests wire a button or a selection to it and watch the log for the line.
#pragma once

#include <string>

#include "core/scene/component.h"

namespace app {

class LogLine final : public engine::Component {
 public:
  std::string text;

  void Write();
  void Visit(engine::FieldVisitor& visitor) override;
};

// Registers LogLine with the component registry.
void RegisterAppComponents();

}  // namespace app
