#include "core/ui/safe_area.h"

#include <algorithm>

#include "core/scene/fields.h"

namespace engine {

namespace {

struct Reported {
  int width = -1, height = -1;
  SafeInsets insets;
};
Reported g_reported;

}  // namespace

void ReportSafeInsets(int width, int height, SafeInsets insets) {
  g_reported = {width, height, insets};
}

SafeInsets SafeInsetsOf(int width, int height) {
  if (width == g_reported.width && height == g_reported.height) return g_reported.insets;
  const float w = static_cast<float>(std::max(width, 0)),
              h = static_cast<float>(std::max(height, 0));
  const float extra = h - w * 16.0f / 9.0f;
  if (extra <= 0.0f) return {};
  // About a notch's and a home indicator's height on today's tall phones; never more than the
  // extra height gives, so that the 16:9 middle stays whole.
  return {std::min(extra * 0.5f, h * 0.06f), std::min(extra * 0.25f, h * 0.03f)};
}

void SafeArea::Visit(FieldVisitor& visitor) {
  Component::Visit(visitor);
  visitor.Field("extendToEdge", extendToEdge);
}

}  // namespace engine
