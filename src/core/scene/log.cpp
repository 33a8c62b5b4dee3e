/*
 * Both kinds of line go through one append step on a single shared state, which stores the line
 * first and then offers it to the sink by level. Queries see only what is stored.
 */
#include "core/scene/log.h"

#include <algorithm>
#include <deque>

namespace engine {
namespace {

struct LogState {
  std::vector<std::string> lines;
  std::size_t kept = 10000;
  std::function<void(std::string_view)> sink;
  LogLevel sinkLevel = LogLevel::Info;
};

LogState& State() {
  static LogState state;
  return state;
}

void Append(std::string_view line, LogLevel level) {
  LogState& s = State();
  if (s.kept > 0) {
    // Dropping a block spares shifting the vector for every new line: with 10000 stored, the next
    // one erases the oldest 5000 and leaves 5001.
    if (s.lines.size() >= s.kept)
      s.lines.erase(s.lines.begin(), s.lines.begin() + static_cast<std::ptrdiff_t>(s.kept / 2));
    s.lines.emplace_back(line);
  }
  if (s.sink && level >= s.sinkLevel) s.sink(line);
}

}  // namespace

void Log::Write(std::string_view line) { Append(line, LogLevel::Warning); }

void Log::Info(std::string_view line) { Append(line, LogLevel::Info); }

// This is the live list, so a later append or clear can invalidate references to its elements.
const std::vector<std::string>& Log::Lines() { return State().lines; }

bool Log::Contains(std::string_view text) {
  const auto& lines = State().lines;
  return std::any_of(lines.begin(), lines.end(),
                     [&](const std::string& l) { return l.find(text) != std::string::npos; });
}

void Log::Clear() { State().lines.clear(); }

void Log::SetSink(std::function<void(std::string_view)> sink) { State().sink = std::move(sink); }

void Log::SetSinkLevel(LogLevel level) { State().sinkLevel = level; }

void Log::SetKeptLines(std::size_t count) {
  State().kept = count;
  if (count == 0) State().lines.clear();
}

}  // namespace engine
