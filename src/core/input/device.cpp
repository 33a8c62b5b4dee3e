/*
 * Collects input in queued buffers as it arrives and turns them into one frame's state when
 * BeginFrame runs, so readers see the same answer for the whole frame. Mouse and touch feeders
 * each update a state snapshot and also go through QueuePointer, which keeps the ordered list of
 * pointer events. Held buttons and live touches carry over from frame to frame, while edges, keys
 * and pointer events last one frame.
 */
#include "core/input/device.h"

#include <algorithm>

namespace engine {
namespace {

bool ValidButton(int button) { return button >= 0 && button < Device::kMouseButtons; }

PointerInput::Kind KindOf(TouchPhase phase) {
  switch (phase) {
    case TouchPhase::Began: return PointerInput::Kind::Press;
    case TouchPhase::Ended: return PointerInput::Kind::Release;
    case TouchPhase::Canceled: return PointerInput::Kind::Cancel;
    default: return PointerInput::Kind::Move;
  }
}

}  // namespace

void Device::SetScreenSize(int width, int height) {
  screenWidth_ = width;
  screenHeight_ = height;
}

bool Device::GetMouseButtonDown(int b) const { return ValidButton(b) && buttons_.down[b]; }
bool Device::GetMouseButton(int b) const { return ValidButton(b) && buttons_.held[b]; }
bool Device::GetMouseButtonUp(int b) const { return ValidButton(b) && buttons_.up[b]; }

bool Device::GetKeyDown(const std::string& key) const {
  return std::find(keys_.begin(), keys_.end(), key) != keys_.end();
}

void Device::QueuePointer(int pointerId, PointerInput::Kind kind, glm::vec2 position) {
  // Moves of one pointer in a row are one move: handlers hear of a pointer's place once a frame.
  auto& queued = queuedPointerInputs_;
  // Only the last entry is checked, so order survives: Move, Move, Release becomes Move, Release,
  // and moves of two alternating touches stay separate.
  if (kind == PointerInput::Kind::Move && !queued.empty() && queued.back().pointerId == pointerId &&
      queued.back().kind == PointerInput::Kind::Move) {
    queued.back().position = position;
    return;
  }
  queued.push_back(PointerInput{pointerId, kind, position});
}

void Device::QueueMousePosition(glm::vec2 position) {
  queuedNothing_ = false;
  queuedMouse_ = position;
  queuedHasMouse_ = true;
  // A mouse with its primary button up changes position but yields no pointer event.
  if (queuedButtons_.held[0]) QueuePointer(kMousePointer, PointerInput::Kind::Move, position);
}

void Device::QueueMouseButton(int button, bool isDown) {
  queuedNothing_ = false;
  if (!ValidButton(button)) return;
  Buttons& b = queuedButtons_;
  // A repeated report of the same state adds no second edge or pointer event.
  if (isDown == b.held[button]) return;
  // A press and release inside one frame still reads as a down and an up.
  if (isDown)
    b.down[button] = true;
  else
    b.up[button] = true;
  b.held[button] = isDown;
  if (button == 0)
    QueuePointer(kMousePointer, isDown ? PointerInput::Kind::Press : PointerInput::Kind::Release,
                 queuedMouse_);
}

void Device::QueueMouseCancel() {
  queuedNothing_ = false;
  Buttons& b = queuedButtons_;
  for (int button = 0; button < kMouseButtons; ++button) {
    if (!b.held[button]) continue;
    b.up[button] = true;
    b.held[button] = false;
    if (button == 0) QueuePointer(kMousePointer, PointerInput::Kind::Cancel, queuedMouse_);
  }
}

void Device::QueueTouch(const Touch& touch) {
  queuedNothing_ = false;
  if (touch.fingerId < 0) return;  // negative ids would be taken for the mouse
  if (touch.phase != TouchPhase::Stationary)
    QueuePointer(touch.fingerId, KindOf(touch.phase), touch.position);
  // Began then Ended within one frame leaves a single touch reading Ended, while the pointer list
  // still holds both Press and Release.
  for (Touch& t : queuedTouches_)
    if (t.fingerId == touch.fingerId) {
      // A touch that began this frame reads as Began until it ends; an end always shows.
      t.position = touch.position;
      const bool ends = touch.phase == TouchPhase::Ended || touch.phase == TouchPhase::Canceled;
      if (ends || t.phase != TouchPhase::Began) t.phase = touch.phase;
      return;
    }
  queuedTouches_.push_back(touch);
}

void Device::QueueKeyDown(const std::string& key) {
  queuedNothing_ = false;
  queuedKeys_.push_back(key);
}

void Device::BeginFrame() {
  // Both flags are needed: a key fed before frame 1 makes that frame not quiet, so frame 2 still
  // runs to clear it, and frame 3 returns here.
  if (queuedNothing_ && quietFrame_) return;
  mouse_ = queuedMouse_;
  hasMouse_ = queuedHasMouse_;
  buttons_ = queuedButtons_;
  // Edges are cleared after the copy above; held stays, as the next frame starts from it.
  for (int b = 0; b < kMouseButtons; ++b) queuedButtons_.down[b] = queuedButtons_.up[b] = false;
  touches_ = queuedTouches_;
  // Touches that go on without news are stationary next frame; ended ones are gone.
  std::erase_if(queuedTouches_, [](const Touch& t) {
    return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
  });
  for (Touch& t : queuedTouches_) t.phase = TouchPhase::Stationary;
  keys_.swap(queuedKeys_);
  // The swap left last frame's keys in the queue, so they must be dropped.
  queuedKeys_.clear();
  pointerInputs_.swap(queuedPointerInputs_);
  queuedPointerInputs_.clear();
  queuedNothing_ = true;
  quietFrame_ = touches_.empty() && keys_.empty() && pointerInputs_.empty();
  for (int b = 0; b < kMouseButtons; ++b)
    quietFrame_ = quietFrame_ && !buttons_.down[b] && !buttons_.up[b];
}

void Device::Reset() {
  // The assignment below would restore the default size, so the current one is saved first.
  const int width = screenWidth_, height = screenHeight_;
  *this = Device{};
  SetScreenSize(width, height);
}

}  // namespace engine
