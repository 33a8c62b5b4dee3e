// The debug log: plain lines of text. The game prints them; tests read them.
//
// A line is one of two kinds, which its text does not show. Write is for what whoever runs the
// game must see: warnings, errors and the few lines that say what the game decided (a scene runs,
// a save was kept aside). Info is for diagnostic prints, which play writes many times a minute
// ("Merge icon ici"): they are kept like any line, and reach the sink only when its level asks
// for them, so that a terminal is not flooded and the warnings stay in sight.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Info, Warning };

class Log {
 public:
  // Appends one line of the Warning level: it is kept (for tests) and passed to the sink.
  static void Write(std::string_view line);
  // Appends one diagnostic line: kept, and passed to the sink if its level is Info.
  static void Info(std::string_view line);
  static const std::vector<std::string>& Lines();
  static bool Contains(std::string_view text);
  static void Clear();
  // Where lines go besides the kept list (the runner prints them). nullptr: nowhere.
  static void SetSink(std::function<void(std::string_view)> sink);
  // The least level that reaches the sink (Info, the default: every line).
  static void SetSinkLevel(LogLevel level);
  // Keeps at most this many lines (the oldest are dropped); 0 keeps none.
  static void SetKeptLines(std::size_t count);
};

}  // namespace engine
