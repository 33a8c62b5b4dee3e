// What a load keeps to link up once every object of its files exists: references (which may
// point forward, or name templates still to load) and action bindings (checked against their
// resolved targets).
#pragma once

#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "core/content/content_error.h"
#include "core/content/json_document.h"
#include "core/scene/fields.h"

namespace engine {
class GameObject;
class Object;
}  // namespace engine

namespace engine::loading {

// Where reference paths resolve: the top-level objects of one scene file or one template.
struct Scope {
  const Document* doc = nullptr;
  std::vector<GameObject*> roots;
  bool isTemplate = false;
};

struct PendingRef {
  RefAccess access;
  const json* value;
  std::string pointer;
  ContentLocation where;  // object, component and field; file and line come from pointer
  const Scope* scope;
};

struct PendingAction {
  std::function<Object*()> target;
  bool targetGiven;
  const std::string* action;  // the field itself, read once references are resolved
  std::string pointer;
  ContentLocation where;
  const Document* doc;
};

struct PendingLinks {
  std::deque<PendingRef> refs;
  std::vector<PendingAction> actions;
};

}  // namespace engine::loading
