// The debug log: plain lines of text. The game prints them; tests read them.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Log {
 public:
  // Appends one line: it is kept (for tests) and passed to the sink, if one is set.
  static void Write(std::string_view line);
  static const std::vector<std::string>& Lines();
  static bool Contains(std::string_view text);
  static void Clear();
  // Where lines go besides the kept list (the runner prints them). nullptr: nowhere.
  static void SetSink(std::function<void(std::string_view)> sink);
  // Keeps at most this many lines (the oldest are dropped); 0 keeps none.
  static void SetKeptLines(std::size_t count);
};

}  // namespace engine
