// The invariant audit of a run (--audit): game::InvariantAudit on whatever scene runs, fed
// before each frame with the frame's step and whether a pointer is down.
#pragma once

#include <memory>

#include <nlohmann/json.hpp>

namespace engine {
class Device;
}
namespace game {
class InvariantAudit;
}

namespace app {

// The exit status of a run whose audit found a violation.
inline constexpr int kAuditFailed = 3;

class RunAudit {
 public:
  RunAudit();
  ~RunAudit();
  RunAudit(const RunAudit&) = delete;
  RunAudit& operator=(const RunAudit&) = delete;

  // Starts the audit on the running scene at the first frame; a new scene starts it again.
  void BeforeFrame(const engine::Device& device, float dt);
  // The last checks; then Summary() is complete.
  void Finish();
  bool ok() const;
  nlohmann::json Summary() const;

 private:
  std::unique_ptr<game::InvariantAudit> audit_;
  const void* scene_ = nullptr;  // the scene audited, only compared
};

}  // namespace app
