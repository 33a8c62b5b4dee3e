/*
 * Keeps named flags in a map and layer weights in a vector, and reads both back with defaults for
 * missing entries. Of the two, Visit lists the weights alone.
 */
#include "core/scene/animator.h"

#include "core/scene/fields.h"

namespace engine {

void Animator::SetBool(std::string_view name, bool value) {
  // The map's transparent comparator searches by string_view, so a std::string is built only for a
  // new name.
  auto it = parameters_.find(name);
  if (it == parameters_.end())
    parameters_.emplace(std::string(name), value);
  else
    it->second = value;
}

bool Animator::GetBool(std::string_view name) const {
  auto it = parameters_.find(name);
  return it != parameters_.end() && it->second;
}

void Animator::SetLayerWeight(int layer, float weight) {
  if (layer < 0) return;
  const auto index = static_cast<std::size_t>(layer);
  // Skipped layers are filled with 0: setting layer 2 on the initial one-element list leaves 1, 0
  // and the new weight.
  if (layerWeights_.size() <= index) layerWeights_.resize(index + 1, 0.0f);
  layerWeights_[index] = weight;
}

float Animator::GetLayerWeight(int layer) const {
  if (layer < 0) return 0.0f;
  const auto index = static_cast<std::size_t>(layer);
  return index < layerWeights_.size() ? layerWeights_[index] : 0.0f;
}

void Animator::Visit(FieldVisitor& visitor) {
  Component::Visit(visitor);
  visitor.Field("layerWeights", layerWeights_);
}

}  // namespace engine
