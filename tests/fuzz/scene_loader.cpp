// Fuzz harness: a scene file of any bytes, loaded with the shipped content folder (so that its
// templates and text resources are found). Bad content must end in a ContentError, never in a
// crash, a hang or unbounded memory.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "core/content/scene_loader.h"
#include "core/scene/log.h"
#include "core/scene/scene.h"
#include "game_components.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool registered = [] {
    game::RegisterGameComponents();
    engine::Log::SetKeptLines(0);
    return true;
  }();
  (void)registered;
  engine::Scene scene("fuzz", 1);
  try {
    engine::LoadSceneJson(scene, std::string_view(reinterpret_cast<const char*>(data), size),
                          "fuzz.json", CONTENT_DIR);
  } catch (const engine::ContentError&) {
  }
  return 0;
}
