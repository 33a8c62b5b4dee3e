// Fuzz harness: the balancing-table parser, and the nine tables loaded into a running scene. The
// input is up to nine tables separated by the byte 0x1e; missing ones are the shipped size of
// plain numbers.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/content/content_error.h"
#include "core/scene/log.h"
#include "core/scene/scene.h"
#include "economy/ai_data.h"
#include "game_components.h"

namespace {

std::string Numbers(int count) {
  std::string text;
  for (int i = 0; i < count; ++i) text += std::to_string(i + 1) + "\n";
  return text;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // A static initialiser runs once per process, however many inputs follow, so the components are
  // registered a single time.
  static const bool registered = [] {
    game::RegisterGameComponents();
    engine::Log::SetKeptLines(0);
    return true;
  }();
  (void)registered;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  game::ParseTableNumber(text);
  std::vector<std::string> tables;
  // Splitting leaves at least one table: an empty input gives one empty table, and a separator at
  // the end adds another empty one. Text after the ninth separator is dropped.
  for (std::size_t start = 0; tables.size() < 9;) {
    const std::size_t end = text.find('\x1e', start);
    tables.emplace_back(
        text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
    if (end == std::string_view::npos) break;
    start = end + 1;
  }
  // Indexed by table, in the order of the assets array below. With two tables in the input, the
  // third is filled with the numbers 1 to 51.
  const int sizes[9] = {7, 7, 51, 51, 4, 4, 4, 4, 8};
  while (tables.size() < 9) tables.push_back(Numbers(sizes[tables.size()]));

  engine::Scene scene("fuzz", 1);
  scene.MakeCurrent();
  auto& tablesComponent = scene.CreateObject("Data").AddComponent<game::AI_Data>();
  engine::TextAsset* assets[9] = {&tablesComponent.cookSpeed_Txt, &tablesComponent.walkSpeed_Txt,
                                  &tablesComponent.chefCost_Txt,  &tablesComponent.waiterCost_Txt,
                                  &tablesComponent.fry_Txt,       &tablesComponent.burger_Txt,
                                  &tablesComponent.pizza_Txt,     &tablesComponent.sushi_Txt,
                                  &tablesComponent.table_Txt};
  for (int i = 0; i < 9; ++i)
    *assets[i] = {"tables/fuzz" + std::to_string(i) + ".txt", tables[static_cast<std::size_t>(i)]};
  // A refused set of tables is an expected result, and the run goes on: the scene starts with the
  // same tables, so the components meet them even when the check has thrown.
  try {
    game::CheckBalancingTables(scene, "fuzz.json");
  } catch (const engine::ContentError&) {
  }
  scene.Start();
  for (int frame = 0; frame < 3; ++frame) scene.Frame(1.0f / 60.0f);
  return 0;
}
