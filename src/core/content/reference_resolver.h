// Resolving the references of a load once every object of its files exists: a path of object
// names from the top of the scene file or template, {"object": ..., "component": ...}, or a
// template by name.
#pragma once

#include <string>

#include "core/content/content_error.h"
#include "core/content/json_document.h"
#include "core/content/load_links.h"

namespace engine {
class GameObject;
class Object;
}  // namespace engine

namespace engine::loading {

// Where references find the templates they name: the loader, which loads each once.
class TemplateSource {
 public:
  // The root of template name; a failure is reported at fromPointer of fromDoc (or only at from
  // when fromDoc is null).
  virtual GameObject& Template(const std::string& name, const Document* fromDoc,
                               const std::string& fromPointer, const ContentLocation& from) = 0;

 protected:
  ~TemplateSource() = default;
};

// The object or component that ref names; throws ContentError when it names nothing, something
// ambiguous, or something of the wrong type.
Object* ResolveReference(const PendingRef& ref, TemplateSource& templates);

}  // namespace engine::loading
