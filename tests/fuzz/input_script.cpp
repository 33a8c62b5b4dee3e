// Fuzz harness: an input script of any bytes. A bad script ends in an InputScriptError naming its
// line, never in a crash.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "app/script/input_script.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  try {
    app::ParseInputScript(std::string_view(reinterpret_cast<const char*>(data), size), "fuzz.txt");
  } catch (const app::InputScriptError&) {
  }
  return 0;
}
