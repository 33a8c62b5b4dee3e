/*
 * Writes the device's queued input as JSON lines that the script parser reads. BeforeFrame
 * advances the clock by the frame's step before writing, as the player does, so a line carries the
 * time at which playback reaches the same frame. PointerLine uses the set of pressed pointers to
 * drop input that does not fit a press-to-release sequence, such as a second press, and Write
 * appends the line and flushes it.
 */
#include "app/script/input_recorder.h"

#include <cerrno>
#include <cstring>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "app/script/input_script.h"

namespace app {
namespace {

using Kind = engine::PointerInput::Kind;

// The device's pixels (bottom-left origin) as the script's (top-left origin, 1080 x 1920).
nlohmann::json ScriptPixels(glm::vec2 at, const engine::Device& device) {
  const float w = static_cast<float>(device.screenWidth());
  const float h = static_cast<float>(device.screenHeight());
  // The reverse of the player's mapping: on a 540 x 960 device, (135, 720) is written as [270,
  // 480].
  return {at.x * kScriptScreen.x / w, kScriptScreen.y - at.y * kScriptScreen.y / h};
}

}  // namespace

InputRecorder::InputRecorder(const std::filesystem::path& path) : path_(path.string()) {
  file_ = std::fopen(path_.c_str(), "w");
  if (!file_)
    throw std::runtime_error("cannot record the input to " + path_ + ": " + std::strerror(errno));
}

InputRecorder::~InputRecorder() {
  if (file_) std::fclose(file_);
}

void InputRecorder::BeforeFrame(const engine::Device& device, float dt) {
  time_ += static_cast<double>(dt);
  for (const engine::PointerInput& input : device.queuedPointerInputs()) {
    const std::string line = PointerLine(input, device);
    if (!line.empty()) Write(line);
  }
  // Keys come after the frame's pointer lines, whatever order they were queued in; both carry the
  // same time.
  for (const std::string& key : device.queuedKeys()) Write(nlohmann::json{{"t", time_}, {"key", key}}.dump());
}

std::string InputRecorder::PointerLine(const engine::PointerInput& input,
                                       const engine::Device& device) {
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
  // Without a finger number the parser takes the line as the mouse's.
  if (input.pointerId != engine::kMousePointer) line["finger"] = input.pointerId;
  return line.dump();
}

void InputRecorder::Write(const std::string& line) {
  if (!file_) return;
  if (std::fputs(line.c_str(), file_) < 0 || std::fputc('\n', file_) < 0 || std::fflush(file_) != 0) {
    std::fclose(file_);
    // Null keeps the destructor from closing the file twice and makes later calls do nothing.
    file_ = nullptr;
    throw std::runtime_error("cannot record the input to " + path_ + ": " + std::strerror(errno));
  }
}

}  // namespace app
