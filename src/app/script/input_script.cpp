/*
 * Turns the text of an input script into a list of timed events, and stops at the first fault with
 * an InputScriptError that names the file and, for a fault in a line, its number. Loading reads
 * the file within a size limit and hands the text to the parser. There each line that is not blank
 * passes through JSON parsing, a LineParser that checks it by itself, and then the checks that
 * need earlier lines: time order and the pairing of presses and releases. The inner steps throw
 * plain messages, and the loop over the lines adds the position.
 */
#include "app/script/input_script.h"

#include <cmath>
#include <map>
#include <sstream>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include <nlohmann/json.hpp>

#include "app/script/key_names.h"

namespace app {
namespace {

using nlohmann::json;

// The one list of actions: the check for unknown keys, the search for the action and the choice of
// its kind all read it. A new action also needs its rules in Parse and PointerState.
const std::map<std::string, ScriptEvent::Kind, std::less<>> kActions = {
    {"press", ScriptEvent::Kind::Press},
    {"move", ScriptEvent::Kind::Move},
    {"release", ScriptEvent::Kind::Release},
    {"key", ScriptEvent::Kind::Key}};

// Reads one line; throws a plain message, which the caller puts after the file and line.
class LineParser {
 public:
  // Keeps a reference, so the JSON object must outlive the parser.
  explicit LineParser(const json& object) : object_(object) {}

  ScriptEvent Parse() {
    if (!object_.is_object()) throw std::runtime_error("a line must be one JSON object");
    ScriptEvent event;
    // Runs before the required keys are looked for, so a misspelt "tt" is reported as an unknown
    // key and not as a missing "t".
    CheckKeys();
    event.t = Time();
    const std::string action = Action();
    event.kind = kActions.at(action);
    const json& value = object_.at(action);
    if (event.kind == ScriptEvent::Kind::Key) {
      if (!value.is_string() || value.get<std::string>().empty())
        throw std::runtime_error("\"key\" needs a key's name, such as \"F1\"");
      if (object_.contains("finger")) throw std::runtime_error("a key has no \"finger\"");
      event.key = value.get<std::string>();
      if (!IsKeyName(event.key))
        throw std::runtime_error("unknown key name \"" + event.key +
                                 "\" (known: " + KeyNamesText() + ")");
      return event;
    }
    event.at = Position(action, value);
    event.finger = Finger();
    return event;
  }

 private:
  void CheckKeys() const {
    for (const auto& [key, value] : object_.items()) {
      (void)value;
      if (key != "t" && key != "finger" && !kActions.count(key))
        throw std::runtime_error("unknown key \"" + key +
                                 "\" (known: t, press, move, release, key, finger)");
    }
  }

  double Time() const {
    if (!object_.contains("t"))
      throw std::runtime_error("missing \"t\" (game seconds since the start)");
    const json& t = object_.at("t");
    if (!t.is_number() || !std::isfinite(t.get<double>()) || t.get<double>() < 0)
      throw std::runtime_error("\"t\" must be a number of seconds of at least 0");
    return t.get<double>();
  }

  std::string Action() const {
    std::string found;
    // Goes through all the actions even after a match, so that a line with both "press" and "move"
    // is refused instead of losing one of them.
    for (const auto& [name, kind] : kActions) {
      (void)kind;
      if (!object_.contains(name)) continue;
      if (!found.empty())
        throw std::runtime_error("one action a line: both \"" + found + "\" and \"" + name + "\"");
      found = name;
    }
    if (found.empty()) throw std::runtime_error("no action: one of press, move, release or key");
    return found;
  }

  static ScriptPosition Position(const std::string& action, const json& value) {
    ScriptPosition at;
    if (value.is_array()) {
      if (value.size() != 2 || !value[0].is_number() || !value[1].is_number())
        throw std::runtime_error("\"" + action + "\" needs [x, y] in pixels");
      at.pixels = {value[0].get<float>(), value[1].get<float>()};
      // The edges count as inside: a recorded pointer at the very bottom of the device has y =
      // 1920 and must load again.
      if (!(at.pixels.x >= 0 && at.pixels.x <= kScriptScreen.x && at.pixels.y >= 0 &&
            at.pixels.y <= kScriptScreen.y))
        throw std::runtime_error("\"" + action + "\" lies outside the 1080 x 1920 screen");
      return at;
    }
    // Exactly one member, so "object" and "ui" cannot both be given and begin() is the target's
    // path. Whether the path names anything is not checked here, as the scene is known only at
    // play time.
    if (value.is_object() && value.size() == 1) {
      const bool object = value.contains("object");
      if (object || value.contains("ui")) {
        const json& path = value.begin().value();
        if (!path.is_string() || path.get<std::string>().empty())
          throw std::runtime_error("\"" + action +
                                   "\" target needs a path, such as \"Canvas/Button\"");
        at.kind = object ? ScriptPosition::Kind::Object : ScriptPosition::Kind::Ui;
        at.path = path.get<std::string>();
        return at;
      }
    }
    throw std::runtime_error("\"" + action +
                             "\" needs [x, y], {\"object\": PATH} or {\"ui\": PATH}");
  }

  int Finger() const {
    // -1 stands for the mouse, and a script cannot write it itself because the range below starts
    // at 0.
    if (!object_.contains("finger")) return -1;
    const json& finger = object_.at("finger");
    // The range is checked as long long before the value is narrowed: 4294967296 would otherwise
    // wrap to finger 0 in a 32-bit int. A value such as 1.0 is refused, being no integer in JSON.
    if (!finger.is_number_integer() || finger.get<long long>() < 0 || finger.get<long long>() > 99)
      throw std::runtime_error("\"finger\" must be a whole number from 0 to 99");
    return finger.get<int>();
  }

  const json& object_;
};

// Which pointers are down as the script goes, for the press-release pairing.
class PointerState {
 public:
  // Each finger is tracked by its own id, the mouse by -1, so several may be down at once. A mouse
  // may move while it is up, but a touch may not: a press of finger 1 followed by a move of finger
  // 2 throws. Pointers still down when the script ends are accepted.
  void Apply(const ScriptEvent& e) {
    if (e.kind == ScriptEvent::Kind::Key) return;
    const bool isDown = down_.count(e.finger) > 0;
    const std::string who = e.finger < 0 ? "the mouse" : "finger " + std::to_string(e.finger);
    if (e.kind == ScriptEvent::Kind::Press) {
      if (isDown) throw std::runtime_error("press of " + who + ", which is down already");
      down_.emplace(e.finger, true);
    } else if (e.kind == ScriptEvent::Kind::Release) {
      if (!isDown) throw std::runtime_error("release of " + who + ", which is not down");
      down_.erase(e.finger);
    } else if (e.finger >= 0 && !isDown) {
      throw std::runtime_error("move of " + who + ", which is not down");
    }
  }

 private:
  std::map<int, bool> down_;
};

}  // namespace

InputScript ParseInputScript(std::string_view text, const std::string& file) {
  InputScript script{file, {}};
  PointerState pointers;
  std::istringstream in{std::string(text)};
  std::string line;
  // Blank lines are skipped but still counted, so the number in a message is the one an editor
  // shows.
  for (int number = 1; std::getline(in, line); ++number) {
    if (line.find_first_not_of(" \t\r") == std::string::npos) continue;
    try {
      json object;
      try {
        object = json::parse(line);
      } catch (const json::exception& e) {
        // A syntax error, or a number out of range ("1e400").
        throw std::runtime_error(std::string("bad JSON: ") + e.what());
      }
      ScriptEvent event = LineParser(object).Parse();
      event.line = number;
      // Equal times pass, as several events may belong to one frame: 2.5, 2.5 is accepted, and a
      // 2.4 after them is not.
      if (!script.events.empty() && event.t < script.events.back().t)
        throw std::runtime_error("\"t\" goes backwards (the line before has " +
                                 std::to_string(script.events.back().t) + ")");
      pointers.Apply(event);
      script.events.push_back(std::move(event));
    } catch (const std::runtime_error& e) {
      throw InputScriptError(file + ":" + std::to_string(number) + ": " + e.what());
    } catch (const json::exception& e) {
      // The exceptions of the JSON library do not derive from std::runtime_error, so the handler
      // above would let them through without file and line.
      throw InputScriptError(file + ":" + std::to_string(number) + ": " + e.what());
    }
  }
  return script;
}

namespace {

std::string Mebibytes(std::uintmax_t bytes) { return std::to_string(bytes >> 20) + " MiB"; }

// The whole file, if it is a regular one of at most kMaxScriptBytes. Opened without waiting, so
// that a pipe with no writer is refused rather than waited on for ever; read to one byte past the
// limit, so that a file that grows while it is read (or lies about its size) is refused too.
std::string ReadScriptFile(const std::filesystem::path& path) {
  const std::string name = path.string();
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0)
    throw InputScriptError(name + ": the input script cannot be read (" + std::strerror(errno) +
                           ")");
  // Closes the descriptor on every way out, the throws below included.
  struct Closer {
    int fd;
    ~Closer() { ::close(fd); }
  } closer{fd};
  struct stat info {};
  // Asks about the open descriptor and not the path, so the answer holds for the very file that is
  // read even if the path is replaced meanwhile. A folder can be opened for reading and is turned
  // away here.
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode))
    throw InputScriptError(name +
                           ": not a regular file (a folder, a device or a pipe);"
                           " give a file of JSON lines");
  const std::string tooLarge =
      name + ": larger than " + Mebibytes(kMaxScriptBytes) + "; split it into several scripts";
  if (static_cast<std::uintmax_t>(info.st_size) > kMaxScriptBytes) throw InputScriptError(tooLarge);
  std::string text;
  char buffer[1 << 16];
  while (true) {
    const ssize_t got = ::read(fd, buffer, sizeof buffer);
    // A signal that interrupts the read is no failure, so the read is tried again.
    if (got < 0 && errno == EINTR) continue;
    if (got < 0)
      throw InputScriptError(name + ": the input script cannot be read (" + std::strerror(errno) +
                             ")");
    if (got == 0) return text;
    text.append(buffer, static_cast<std::size_t>(got));
    // Checked after each chunk, so the text exceeds the limit by at most one buffer of 65536
    // bytes. A file of exactly the limit is accepted.
    if (text.size() > kMaxScriptBytes) throw InputScriptError(tooLarge);
  }
}

}  // namespace

InputScript LoadInputScript(const std::filesystem::path& path) {
  // CheckRecordTarget calls this as well to tell a script from other files, so whatever loads here
  // is also what a recording may replace. An empty file loads as a script with no events.
  return ParseInputScript(ReadScriptFile(path), path.string());
}

}  // namespace app
