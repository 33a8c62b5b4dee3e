// Writes what the current GL framebuffer shows to a PNG file.
#pragma once

#include <string>

namespace app::window {

// Reads the width x height pixels of the bound read buffer (origin bottom-left) and writes them
// top row first. Returns false, with a message in error, when the file cannot be written.
bool WriteScreenshot(const std::string& path, int width, int height, std::string& error);

}  // namespace app::window
