/*
 * Hands the component's text unchanged to the engine log, and registers the type and its action
 * under the string names other code looks up.
 */
#include "app/log_line.h"

#include "core/scene/fields.h"
#include "core/scene/log.h"
#include "core/scene/registry.h"

namespace app {

void LogLine::Write() { engine::Log::Write(text); }

void LogLine::Visit(engine::FieldVisitor& visitor) {
  Component::Visit(visitor);
  visitor.Field("text", text);
}

void RegisterAppComponents() {
  auto& registry = engine::ComponentRegistry::Get();
  registry.Register<LogLine>("LogLine");
  registry.Action<LogLine>("Write", &LogLine::Write);
}

}  // namespace app
