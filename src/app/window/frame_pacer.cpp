/*
 * Works out the wait between frames from two moments: when the picture last changed and when input
 * last came. PictureSignature hashes what a frame shows, Drawn compares that number with the
 * previous one, and Interval turns the result into a wait. All times passed in must come from the
 * same clock, in seconds.
 */
#include "app/window/frame_pacer.h"

#include <algorithm>
#include <cstring>

namespace app::window {
namespace {

// FNV-1a over raw bytes: quick, and a change of any float of a pose or a colour changes it.
void Mix(std::uint64_t& h, const void* data, std::size_t bytes) {
  const auto* p = static_cast<const unsigned char*>(data);
  for (std::size_t i = 0; i < bytes; ++i) {
    h ^= p[i];
    h *= 1099511628211ull;
  }
}

}  // namespace

void FramePacer::Drawn(double now, std::uint64_t signature) {
  if (signature != signature_) {
    signature_ = signature;
    stillSince_ = now;
  }
}

void FramePacer::Input(double now) {
  lastInput_ = now;
  stillSince_ = std::max(stillSince_, now);
}

// Minimised wins over hidden. A picture still since 10.0 with input at 11.5 turns quiet at 13.5.
double FramePacer::Interval(double now) const {
  if (minimised_) return kMinimisedInterval;
  if (hidden_) return kQuietInterval;
  const bool quiet = now - stillSince_ >= kQuietSeconds && now - lastInput_ >= kQuietSeconds;
  return quiet ? kQuietInterval : 0.0;
}

std::uint64_t PictureSignature(const ShapeBatches& shapes, const std::vector<UiItem>& items) {
  std::uint64_t h = 1469598103934665603ull;
  for (const auto* lists : {&shapes.opaque, &shapes.translucent})
    for (const auto& list : *lists) {
      // Hashing each list's length first makes a shape that moves to another list change the
      // signature.
      const std::size_t n = list.size();
      Mix(h, &n, sizeof n);
      if (n) Mix(h, list.data(), n * sizeof(ShapeInstance));
    }
  for (const UiItem& item : items) {
    Mix(h, &item.min, sizeof item.min);
    Mix(h, &item.max, sizeof item.max);
    Mix(h, &item.color, sizeof item.color);
    Mix(h, item.text.data(), item.text.size());
    Mix(h, item.sprite.data(), item.sprite.size());
  }
  return h;
}

}  // namespace app::window
