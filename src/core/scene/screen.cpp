#include "core/scene/screen.h"

namespace engine {
namespace {

struct ScreenSize {
  int width = 1080;
  int height = 1920;
};

ScreenSize& Size() {
  static ScreenSize size;
  return size;
}

}  // namespace

int Screen::width() { return Size().width; }
int Screen::height() { return Size().height; }
void Screen::SetSize(int width, int height) { Size() = {width, height}; }

}  // namespace engine
