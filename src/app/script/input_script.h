// Input scripts: timed pointer actions and keys, played into the game through the device as the
// window's events are (--input FILE).
//
// One JSON object per line (blank lines are skipped):
//   {"t": 2.5, "press": [540, 1400]}              the mouse's primary button goes down there
//   {"t": 2.6, "move": [600, 1200], "finger": 1}  with "finger": a touch of that id (0 or more)
//   {"t": 3.0, "release": [600, 1200]}
//   {"t": 4, "key": "F1"}                         a key by the window's name for it (key_names.h)
// "t" is game seconds since the start of the run and never goes backwards. A position is pixels
// of a 1080 x 1920 portrait screen with the origin at the top left, or a target named by path
// in the active scene when it is played: {"object": "Kitchen/Fry Station"} (its centre through
// the live camera) or {"ui": "Canvas/Top Bar/Money"} (the element's centre). A press of a
// pointer that is down, a release of one that is not, and a touch's move while it is up are
// errors of the script.
#pragma once

#include <cstdint>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

namespace app {

inline constexpr glm::vec2 kScriptScreen{1080.0f, 1920.0f};

struct ScriptPosition {
  enum class Kind { Pixels, Object, Ui };
  Kind kind = Kind::Pixels;
  glm::vec2 pixels{0.0f};  // Pixels: top-left origin, on the 1080 x 1920 screen
  std::string path;        // Object, Ui
};

struct ScriptEvent {
  enum class Kind { Press, Move, Release, Key };
  int line = 0;
  double t = 0.0;
  Kind kind = Kind::Press;
  int finger = -1;  // a touch's id, or -1 for the mouse
  ScriptPosition at;
  std::string key;
};

struct InputScript {
  std::string file;
  std::vector<ScriptEvent> events;  // in file order, t never decreasing
};

// A fault of a script, with its file and line in the message ("FILE:LINE: ...").
class InputScriptError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The most a script file may hold: hours of recorded play are a few megabytes.
inline constexpr std::uintmax_t kMaxScriptBytes = std::uintmax_t{64} << 20;

InputScript ParseInputScript(std::string_view text, const std::string& file);
// Reads and parses the file. A file that cannot be read, is not a regular file (a device, a pipe,
// a folder) or holds more than kMaxScriptBytes is an InputScriptError too, named in its message.
InputScript LoadInputScript(const std::filesystem::path& path);

}  // namespace app
