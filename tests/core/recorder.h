// A component that records every life-cycle call it receives, for tests of the call order.
#pragma once

#include <string>
#include <vector>

#include "core/scene/component.h"
#include "core/scene/game_object.h"

namespace test {

// Recorders append to one list shared by the whole program, so the order of calls between
// different objects can be compared; entries stay until a test clears them.
inline std::vector<std::string>& Calls() {
  static std::vector<std::string> calls;
  return calls;
}

class Recorder : public engine::Behaviour {
 public:
  explicit Recorder(std::string label = "r") : label_(std::move(label)) {}
  // A copy keeps the label and the update count, so its calls read like the original's in the
  // list.
  Recorder(const Recorder& other) = default;
  std::string label_;
  int updates = 0;

 protected:
  void Awake() override { Calls().push_back(label_ + ".Awake"); }
  void OnEnable() override { Calls().push_back(label_ + ".OnEnable"); }
  void Start() override { Calls().push_back(label_ + ".Start"); }
  void Update() override {
    ++updates;
    Calls().push_back(label_ + ".Update");
  }
  void OnDisable() override { Calls().push_back(label_ + ".OnDisable"); }
  void OnDestroy() override { Calls().push_back(label_ + ".OnDestroy"); }
};

}  // namespace test
