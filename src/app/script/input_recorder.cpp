/*
 * Turns the pointer and key input queued on a device into script lines, each written out at once.
 * The constructor picks one of two ways: a new file is written in place, while an existing script
 * gets a file beside it that the destructor renames over it; a non-empty replaces_ marks the
 * second way. BeforeFrame has to run once for each frame, before the frame takes its input, since
 * it also advances the clock.
 */
#include "app/script/input_recorder.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "app/script/input_script.h"
#include "core/scene/log.h"

namespace app {
namespace {

using Kind = engine::PointerInput::Kind;

// The device's pixels (bottom-left origin) as the script's (top-left origin, 1080 x 1920).
nlohmann::json ScriptPixels(glm::vec2 at, const engine::Device& device) {
  // On a 540 x 960 device, (270, 240) becomes x = 270 * 1080 / 540 = 540 and y = 1920 - 240 * 1920
  // / 960 = 1440.
  const float w = static_cast<float>(device.screenWidth());
  const float h = static_cast<float>(device.screenHeight());
  return {at.x * kScriptScreen.x / w, kScriptScreen.y - at.y * kScriptScreen.y / h};
}

// A file that did not exist: made exclusively, so that one that appeared since the check is
// never truncated.
int CreateNew(const std::filesystem::path& path, std::filesystem::path& writing) {
  writing = path;
  return ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
}

// "<script>.recording-<pid>" beside the script it will replace (a rename stays in one folder).
int CreateBeside(const std::filesystem::path& script, std::filesystem::path& writing) {
  const std::string stem = script.string() + ".recording-" + std::to_string(::getpid());
  // A leftover of the same name is skipped, not overwritten: the suffixes -1 to -99 are tried
  // next, and any error but EEXIST ends the search.
  for (int n = 0; n < 100; ++n) {
    writing = n == 0 ? stem : stem + "-" + std::to_string(n);
    const int fd = ::open(writing.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  return -1;
}

}  // namespace

InputRecorder::InputRecorder(const std::filesystem::path& path, const RecordGuard& guard)
    : path_(path.string()) {
  if (CheckRecordTarget(path, guard)) {
    std::error_code error;
    // Links are resolved so that the final rename replaces the script itself and not a link to it.
    replaces_ = std::filesystem::weakly_canonical(path, error);
    if (error) replaces_ = path;
  }
  const int fd = replaces_.empty() ? CreateNew(path, writing_) : CreateBeside(replaces_, writing_);
  file_ = fd < 0 ? nullptr : ::fdopen(fd, "w");
  if (!file_) {
    // Kept before close, which may change errno.
    const int why = errno;
    if (fd >= 0) ::close(fd);
    throw std::runtime_error("cannot record the input to " + path_ + ": " + std::strerror(why));
  }
}

InputRecorder::~InputRecorder() {
  if (!file_) return;
  const bool closed = std::fclose(file_) == 0;
  if (replaces_.empty()) return;
  std::error_code error;
  // The rename waits for a successful close, so an incomplete recording does not replace the old
  // script.
  if (closed) std::filesystem::rename(writing_, replaces_, error);
  if (!closed || error)
    engine::Log::Write("The recording is kept in " + writing_.string() + ": it could not replace " +
                       path_ + " (" +
                       (closed ? error.message() : std::string(std::strerror(errno))) + ")");
}

void InputRecorder::BeforeFrame(const engine::Device& device, float dt) {
  // Advanced first, so an event bears the time its frame ends at: with steps of 0.5, input of the
  // first frame gets t = 0.5.
  time_ += static_cast<double>(dt);
  for (const engine::PointerInput& input : device.queuedPointerInputs()) {
    const std::string line = PointerLine(input, device);
    if (!line.empty()) Write(line);
  }
  for (const std::string& key : device.queuedKeys())
    Write(nlohmann::json{{"t", time_}, {"key", key}}.dump());
}

std::string InputRecorder::PointerLine(const engine::PointerInput& input,
                                       const engine::Device& device) {
  // Repeated presses and stray releases are dropped, because the parser rejects a script that
  // holds them.
  const bool isDown = down_.count(input.pointerId) > 0;
  const char* what = nullptr;
  if (input.kind == Kind::Press && !isDown) {
    what = "press";
    down_.insert(input.pointerId);
  } else if (input.kind == Kind::Move && isDown) {
    what = "move";
  } else if ((input.kind == Kind::Release || input.kind == Kind::Cancel) && isDown) {
    what = "release";
    down_.erase(input.pointerId);
  } else {
    return {};  // nothing a script can say (a pointer's news while it is up)
  }
  nlohmann::json line{{"t", time_}, {what, ScriptPixels(input.position, device)}};
  if (input.pointerId != engine::kMousePointer) line["finger"] = input.pointerId;
  return line.dump();
}

void InputRecorder::Write(const std::string& line) {
  if (!file_) return;
  if (std::fputs(line.c_str(), file_) < 0 || std::fputc('\n', file_) < 0 ||
      std::fflush(file_) != 0) {
    std::fclose(file_);
    file_ = nullptr;  // a script it was to replace stays as it was
    throw std::runtime_error("cannot record the input to " + path_ + ": " + std::strerror(errno));
  }
}

}  // namespace app
