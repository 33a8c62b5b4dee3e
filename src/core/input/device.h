// Device: the screen and the input devices that the game runs on, as one object that the window
// (or a test) feeds and that scenes read.
//
// The screen's size takes effect at once. Input is queued as it arrives and becomes the frame's
// input when a scene's frame begins (BeginFrame): from then on the readers give the state of
// that frame, and the pointer inputs list what happened to each pointer since the last frame, in
// the order it happened.
//
// Pointers are the primary mouse button (kMousePointer) and each touch (its finger id, zero or
// more). Raw touches are only touches; the mouse reaches touch code through the pointer layer.
//
// Screen positions are pixels with the origin at the bottom-left corner, y up.
#pragma once

#include <string>
#include <vector>

#include <glm/glm.hpp>

namespace engine {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
  int fingerId = 0;
  glm::vec2 position{0.0f};
  TouchPhase phase = TouchPhase::Began;
};

inline constexpr int kMousePointer = -1;

// One thing that happened to one pointer.
struct PointerInput {
  enum class Kind { Press, Move, Release, Cancel };
  int pointerId = kMousePointer;
  Kind kind = Kind::Press;
  glm::vec2 position{0.0f};
};

class Device {
 public:
  static constexpr int kMouseButtons = 3;  // 0 primary, 1 secondary, 2 middle

  // The screen, in pixels.
  int screenWidth() const { return screenWidth_; }
  int screenHeight() const { return screenHeight_; }
  void SetScreenSize(int width, int height);

  // Readers, as of the current frame.
  glm::vec2 mousePosition() const { return mouse_; }
  bool hasMouse() const { return hasMouse_; }  // a mouse position was ever fed
  bool GetMouseButtonDown(int button) const;   // went down this frame
  bool GetMouseButton(int button) const;       // is held
  bool GetMouseButtonUp(int button) const;     // went up this frame
  const std::vector<Touch>& touches() const { return touches_; }
  int touchCount() const { return static_cast<int>(touches_.size()); }
  bool GetKeyDown(const std::string& key) const;      // key names: "F1", "Escape", "a", ...
  bool anyKeyDown() const { return !keys_.empty(); }  // some key went down this frame
  const std::vector<PointerInput>& pointerInputs() const { return pointerInputs_; }

  // Feeders; they take effect at the next BeginFrame.
  void QueueMousePosition(glm::vec2 position);
  void QueueMouseButton(int button, bool down);
  // Lets go of every held mouse button without a click (the window lost focus).
  void QueueMouseCancel();
  void QueueTouch(const Touch& touch);
  void QueueKeyDown(const std::string& key);

  // What was queued since the last frame, in order (a recorder of the input reads them).
  const std::vector<PointerInput>& queuedPointerInputs() const { return queuedPointerInputs_; }
  const std::vector<std::string>& queuedKeys() const { return queuedKeys_; }

  // Takes the snapshot of the new frame (the scene calls it first thing in a frame).
  void BeginFrame();
  // Forgets all input, queued and current; the screen's size stays.
  void Reset();

 private:
  struct Buttons {
    bool held[kMouseButtons] = {};
    bool down[kMouseButtons] = {};
    bool up[kMouseButtons] = {};
  };
  void QueuePointer(int pointerId, PointerInput::Kind kind, glm::vec2 position);

  int screenWidth_ = 1080;
  int screenHeight_ = 1920;
  // Current frame.
  glm::vec2 mouse_{0.0f};
  bool hasMouse_ = false;
  Buttons buttons_;
  std::vector<Touch> touches_;
  std::vector<std::string> keys_;
  std::vector<PointerInput> pointerInputs_;
  // Queued since the last frame.
  glm::vec2 queuedMouse_{0.0f};
  bool queuedHasMouse_ = false;
  Buttons queuedButtons_;
  std::vector<Touch> queuedTouches_;
  std::vector<std::string> queuedKeys_;
  std::vector<PointerInput> queuedPointerInputs_;
  // Nothing was queued since the last snapshot, and that snapshot held nothing that lasts one
  // frame only: the next snapshot is the same, and BeginFrame has nothing to do.
  bool queuedNothing_ = true;
  bool quietFrame_ = true;
};

}  // namespace engine
