// Animator values: boolean parameters by name and layer weights by index. States set them; the
// renderer shows them and tests read them.
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "core/scene/component.h"

namespace engine {

class Animator final : public Component {
 public:
  void SetBool(std::string_view name, bool value);
  bool GetBool(std::string_view name) const;  // false for a parameter never set
  void SetLayerWeight(int layer, float weight);
  float GetLayerWeight(int layer) const;  // layer 0 is 1 unless set, the others 0
  const std::map<std::string, bool, std::less<>>& parameters() const { return parameters_; }

  void Visit(FieldVisitor& visitor) override;

 private:
  std::map<std::string, bool, std::less<>> parameters_;
  std::vector<float> layerWeights_{1.0f};
};

}  // namespace engine
