// Field listing for lists of shared records (points, job records): each element is visited as a
// record, and a list that a loader resizes gets fresh, empty records in its new places.
#pragma once

#include <memory>
#include <vector>

#include "core/scene/fields.h"

namespace game {

template <class R>
void VisitSharedList(engine::FieldVisitor& v, const char* name,
                     std::vector<std::shared_ptr<R>>& list) {
  v.BeginList(name, list.size(), [&list](std::size_t n) {
    list.resize(n);
    for (auto& element : list)
      if (!element) element = std::make_shared<R>();
  });
  for (auto& element : list) {
    if (!element) element = std::make_shared<R>();
    v.BeginRecord(nullptr);
    element->Visit(v);
    v.EndRecord();
  }
  v.EndList();
}

}  // namespace game
