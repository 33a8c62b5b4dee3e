#include "app/options.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <string_view>

namespace app {
namespace {

bool ParseDouble(const std::string& text, double& out) {
  try {
    std::size_t used = 0;
    out = std::stod(text, &used);
    return used == text.size() && std::isfinite(out);
  } catch (...) {
    return false;
  }
}

// "WxH" with both sides whole numbers from 16 to 8192.
bool ParseWindowSize(const std::string& text, int& width, int& height) {
  const auto x = text.find('x');
  if (x == std::string::npos) return false;
  const auto side = [](std::string_view piece, int& out) {
    const auto [end, ec] = std::from_chars(piece.data(), piece.data() + piece.size(), out);
    return ec == std::errc() && end == piece.data() + piece.size() && out >= 16 && out <= 8192;
  };
  const std::string_view all(text);
  return side(all.substr(0, x), width) && side(all.substr(x + 1), height);
}

bool ParseSeed(const std::string& text, std::uint32_t& out) {
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, out);
  return ec == std::errc() && ptr == end && !text.empty();
}

}  // namespace

std::string UsageText() {
  return "Usage: restaurant [options]\n"
         "\n"
         "Options:\n"
         "  --headless           run without a window, as fast as possible\n"
         "  --seconds N          run N seconds of game time, then exit (headless, screenshot)\n"
         "  --step S             fixed time step in seconds for headless runs (default 1/60)\n"
         "  --seed N             seed of the random numbers (default 1)\n"
         "  --scene PATH         start the scene file PATH instead of the start-up scene\n"
         "  --save PATH          keep the save in PATH instead of the user's data folder\n"
         "  --screenshot FILE    run --seconds N at the fixed step, draw, write a PNG, exit\n"
         "  --window WxH         open the window at W x H pixels (default 540x960)\n"
         "  --input FILE         play the input script FILE: one JSON object a line, such as\n"
         "                       {\"t\": 2.5, \"press\": [540, 1400]} (pixels of a 1080 x 1920\n"
         "                       screen, origin top left), \"move\", \"release\", \"key\": \"F1\",\n"
         "                       \"finger\": N for a touch, {\"object\": PATH} or {\"ui\": PATH}\n"
         "  --json               print the headless summary as one JSON object\n"
         "  --record FILE        write every press, move, release and key of the run into FILE as\n"
         "                       an input script; the window then runs at the fixed step, so that\n"
         "                       --input FILE replays it into the same frames\n"
         "  --report DIR         headless: write the economy of the run, minute by minute, into\n"
         "                       DIR (a CSV per seed; plots and a summary of every run there)\n"
         "  --help               show this help\n";
}

std::optional<Options> ParseOptions(const std::vector<std::string>& args, std::string& error) {
  Options options;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    auto value = [&](std::string& out) {
      if (i + 1 >= args.size()) {
        error = "option " + arg + " needs a value";
        return false;
      }
      out = args[++i];
      return true;
    };
    std::string text;
    if (arg == "--help" || arg == "-h") {
      options.help = true;
    } else if (arg == "--headless") {
      options.headless = true;
    } else if (arg == "--json") {
      options.json = true;
    } else if (arg == "--seconds") {
      if (!value(text)) return std::nullopt;
      if (!ParseDouble(text, options.seconds) || options.seconds < 0) {
        error = "--seconds needs a number of seconds of at least 0, not '" + text + "'";
        return std::nullopt;
      }
    } else if (arg == "--step") {
      if (!value(text)) return std::nullopt;
      double step = 0;
      if (!ParseDouble(text, step) || step <= 0 || step > 1) {
        error = "--step needs a number of seconds above 0 and at most 1, not '" + text + "'";
        return std::nullopt;
      }
      options.step = static_cast<float>(step);
    } else if (arg == "--seed") {
      if (!value(text)) return std::nullopt;
      if (!ParseSeed(text, options.seed)) {
        error = "--seed needs a whole number from 0 to 4294967295, not '" + text + "'";
        return std::nullopt;
      }
    } else if (arg == "--scene") {
      if (!value(options.scenePath)) return std::nullopt;
    } else if (arg == "--save") {
      if (!value(options.savePath)) return std::nullopt;
    } else if (arg == "--input") {
      if (!value(options.inputPath)) return std::nullopt;
    } else if (arg == "--screenshot") {
      if (!value(options.screenshotPath)) return std::nullopt;
    } else if (arg == "--window") {
      if (!value(text)) return std::nullopt;
      if (!ParseWindowSize(text, options.windowWidth, options.windowHeight)) {
        error = "--window needs a size in pixels such as 1080x2340, each side 16 to 8192, not '" + text + "'";
        return std::nullopt;
      }
    } else if (arg == "--record") {
      if (!value(options.recordPath)) return std::nullopt;
      if (options.recordPath.empty()) {
        error = "--record needs a file";
        return std::nullopt;
      }
    } else if (arg == "--report") {
      if (!value(options.reportDir)) return std::nullopt;
      if (options.reportDir.empty()) {
        error = "--report needs a folder";
        return std::nullopt;
      }
    } else {
      error = "unknown option '" + arg + "'";
      return std::nullopt;
    }
  }
  if (!options.screenshotPath.empty() && options.seconds < 0) options.seconds = 0;
  if (!options.reportDir.empty() && (!options.headless || options.seconds < 0)) {
    error = "--report needs --headless and --seconds N";
    return std::nullopt;
  }
  return options;
}

}  // namespace app
