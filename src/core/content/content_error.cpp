#include "core/content/content_error.h"

namespace engine {

// Built with append rather than operator+ chains, which trip a false -Wrestrict in GCC 12.
std::string ContentError::Format(const ContentLocation& where, const std::string& problem) {
  std::string text = where.file;
  if (where.line > 0) {
    text.append(":").append(std::to_string(where.line));
    text.append(":").append(std::to_string(where.column));
  }
  std::string context;
  auto add = [&context](const char* label, const std::string& part, bool quoted) {
    if (part.empty()) return;
    if (!context.empty()) context.append(", ");
    context.append(label);
    if (quoted) context.append("\"");
    context.append(part);
    if (quoted) context.append("\"");
  };
  add("object ", where.object, true);
  add("component ", where.component, false);
  add("field ", where.field, true);
  if (!context.empty()) {
    if (!text.empty()) text.append(": ");
    text.append(context);
  }
  if (!text.empty()) text.append(": ");
  text.append(problem);
  return text;
}

}  // namespace engine
