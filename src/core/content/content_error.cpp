/*
 * Builds the one-line texts that tell what is wrong in content and where. Thrown and logged errors
 * share FormatContentError and so read alike: ContentError::Format puts the file position before
 * it, LogContentError a fixed prefix. ObjectPath makes the path that names the object.
 */
#include "core/content/content_error.h"

#include "core/scene/game_object.h"
#include "core/scene/log.h"
#include "core/scene/transform.h"

namespace engine {

// Built with append rather than operator+ chains, which trip a false -Wrestrict in GCC 12.
std::string FormatContentError(const std::string& object, const std::string& component,
                               const std::string& field, const std::string& problem) {
  std::string text;
  auto add = [&text](const char* label, const std::string& part, bool quoted) {
    // An empty part adds neither label nor comma, so object A and field x without a component
    // give: object "A", field "x": and then the problem.
    if (part.empty()) return;
    if (!text.empty()) text.append(", ");
    text.append(label);
    if (quoted) text.append("\"");
    text.append(part);
    if (quoted) text.append("\"");
  };
  add("object ", object, true);
  add("component ", component, false);
  add("field ", field, true);
  if (!text.empty()) text.append(": ");
  text.append(problem);
  return text;
}

void LogContentError(const std::string& object, const std::string& component,
                     const std::string& field, const std::string& problem) {
  std::string line = "Content error: ";
  line.append(FormatContentError(object, component, field, problem));
  Log::Write(line);
}

std::string ObjectPath(const GameObject& object) {
  std::string path = object.name();
  // Walks up from the parent and puts each name in front, so C under B under A grows from C to B/C
  // to A/B/C.
  for (const Transform* t = object.transform().parent(); t; t = t->parent())
    path = t->gameObject().name() + "/" + path;
  return path;
}

std::string ContentError::Format(const ContentLocation& where, const std::string& problem) {
  std::string text = where.file;
  if (where.line > 0) {
    text.append(":").append(std::to_string(where.line));
    text.append(":").append(std::to_string(where.column));
  }
  if (!text.empty()) text.append(": ");
  text.append(FormatContentError(where.object, where.component, where.field, problem));
  return text;
}

}  // namespace engine
