// Command-line options of the game.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace app {

struct Options {
  bool headless = false;
  double seconds = -1.0;      // game seconds to run; < 0: until closed (window) or required
  float step = 1.0f / 60.0f;  // fixed step of headless runs and screenshots
  std::uint32_t seed = 1;
  std::string scenePath;       // a scene file to start in place of the start-up scene
  std::string savePath;        // the save file in place of the default one
  std::string screenshotPath;  // window build: draw after --seconds and write a PNG
  std::string inputPath;       // an input script to play (app/script/input_script.h)
  std::string recordPath;      // the input of the run, written as an input script
  std::string reportDir;       // headless: the economy report's folder (app/report)
  bool json = false;           // headless summary as one JSON object
  bool autoplay = false;       // the player robot plays (app/autoplay)
  bool away = false;           // headless: run the time away since the save's last commit first
  bool audit = false;          // check the game's invariants every game minute (game_invariants.h)
  bool verbose = false;        // the terminal shows the diagnostic lines too, not only warnings
  int windowWidth = 0;         // the window's size in pixels (--window WxH); 0: the default
  int windowHeight = 0;
  bool help = false;
};

// Parses argv; on a bad option or value returns nullopt and sets error to a message.
std::optional<Options> ParseOptions(const std::vector<std::string>& args, std::string& error);
std::string UsageText();

}  // namespace app
