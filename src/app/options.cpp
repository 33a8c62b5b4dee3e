/*
 * Turns the command line into an Options value or into one error message, and holds the help text.
 * ParseOptions walks the arguments once from left to right; number and size texts go through small
 * parsers that refuse a value unless the whole text was read, and the range of each option is
 * checked where the option is handled. Rules that tie two options together are checked after the
 * loop, so the order on the command line does not matter to them. The first error ends the parse
 * with nullopt, and main then prints the message and exits with status 2.
 */
#include "app/options.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <limits>
#include <string_view>

#include "core/compat/compat.h"

namespace app {
namespace {

// A plain decimal number: digits with an optional fraction and exponent, an optional leading
// minus. No white space, no plus sign, no hexadecimal, no padding zeros ("007").
bool PlainNumber(const std::string& text) {
  // Skips one leading minus; a text that is empty or only "-" then has no digit at i and is
  // refused, as are ".5", "inf" and "nan".
  std::size_t i = text.size() > 0 && text[0] == '-' ? 1 : 0;
  if (i >= text.size() || !std::isdigit(static_cast<unsigned char>(text[i]))) return false;
  // The padding check starts after the minus, so "-05" is refused too, while "0" and "0.5" pass
  // because no digit follows the zero.
  if (text[i] == '0' && i + 1 < text.size() &&
      std::isdigit(static_cast<unsigned char>(text[i + 1])))
    return false;
  // Only the set of characters is checked here, not their order: "1-2" passes, and it is the
  // callers' test that the conversion reached the end which refuses it.
  for (; i < text.size(); ++i) {
    const char c = text[i];
    if (!std::isdigit(static_cast<unsigned char>(c)) && c != '.' && c != 'e' && c != 'E' &&
        c != '-' && c != '+')
      return false;
  }
  return true;
}

bool ParseDouble(const std::string& text, double& out) {
  if (!PlainNumber(text)) return false;
  const char* end = text.data() + text.size();
  auto [ptr, ec] = engine::compat::FromChars(text.data(), end, out);
  // ptr == end refuses text left over after the number, and isfinite keeps the range checks in
  // ParseOptions working on real numbers only.
  return ec == std::errc() && ptr == end && std::isfinite(out);
}

bool ParseSeed(const std::string& text, std::uint32_t& out) {
  // PlainNumber comes first because it refuses an empty text, so text[0] exists. The minus is
  // refused here since PlainNumber lets it through.
  if (!PlainNumber(text) || text[0] == '-') return false;
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, out);
  // "1.5" and "1e3" pass PlainNumber, but the integer conversion stops at the '.' or the 'e',
  // short of end; 4294967296 sets ec, being one more than 32 bits hold.
  return ec == std::errc() && ptr == end && !text.empty();
}

// One side of a window size: plain digits (no sign, no white space, no padding zero) that fit an
// int; sscanf's %d would take " 540" and "+540" and wrap 4294967836 round to 540.
bool ParseWindowSide(std::string_view text, int& out) {
  // The leading zero test also refuses "0" itself, so a side that parses is at least 1.
  if (text.empty() || text[0] == '0') return false;
  for (const char c : text)
    if (!std::isdigit(static_cast<unsigned char>(c))) return false;
  // from_chars accepts a minus for an int, which the digit loop above has ruled out; a number too
  // large for an int sets ec instead of wrapping.
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, out);
  return ec == std::errc() && ptr == end;
}

bool ParseWindowSize(const std::string& text, int& width, int& height) {
  const std::size_t x = text.find_first_of("xX");
  if (x == std::string::npos) return false;
  const std::string_view all(text);
  // The first x splits the text: "1080x2340" gives 1080 and 2340. In "540x960x2" the second side
  // is "960x2", refused at its x, and "540x" leaves an empty second side, refused as well.
  return ParseWindowSide(all.substr(0, x), width) && ParseWindowSide(all.substr(x + 1), height);
}

// Bounds that keep a run meaningful: a run of at most a year of game time, frames of at least a
// tenth of a millisecond, and so at most some 3e11 frames.
constexpr double kMaxSeconds = 365.0 * 24 * 3600;
constexpr double kMinStep = 1e-4;

}  // namespace

// This text is kept by hand beside ParseOptions: a new option needs a branch there and a line
// here, and a changed limit or default must be changed in both.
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
         "                       screen, origin top left), \"move\", \"release\", \"key\": "
         "\"F1\",\n"
         "                       \"finger\": N for a touch, {\"object\": PATH} or {\"ui\": PATH};\n"
         "                       a regular file of at most 64 MiB\n"
         "  --json               print the headless summary as one JSON object\n"
         "  --autoplay           a player robot plays: it taps, drags and releases on the screen\n"
         "                       as a player would (seeded by --seed; --record records it)\n"
         "  --record FILE        write every press, move, release and key of the run into FILE as\n"
         "                       an input script; the window then runs at the fixed step, so that\n"
         "                       --input FILE replays it into the same frames. FILE is a new file\n"
         "                       or an input script, replaced when the run ends; the save, its\n"
         "                       backups, the content and other existing files are refused\n"
         "  --report DIR         headless: write the economy of the run, minute by minute, into\n"
         "                       DIR (a CSV per seed; plots and a summary of every run there)\n"
         "  --away               headless: first run the restaurant for the time since the save\n"
         "                       was last committed (at most 2 hours; the window always does)\n"
         "  --audit              check every game minute that no money, gem, staff member or\n"
         "                       table is made or lost and that no agent is stuck; a violation\n"
         "                       is logged and the run exits with status 3\n"
         "  --verbose            show every line of the game's log on the terminal, its\n"
         "                       diagnostic lines too (by default only warnings and errors)\n"
         "  --help               show this help\n";
}

// A repeated option overwrites its earlier value, so the last one wins. --help does not end the
// loop: "--help --bogus" is still an error.
std::optional<Options> ParseOptions(const std::vector<std::string>& args, std::string& error) {
  Options options;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    // Takes the next argument by moving the loop's own i, so the loop does not read it again as an
    // option. Whatever follows is taken, even with a leading dash, which is how "--seconds -5"
    // gets as far as the range check.
    auto value = [&](std::string& out) {
      if (i + 1 >= args.size()) {
        error = "option " + arg + " needs a value";
        return false;
      }
      out = args[++i];
      return true;
    };
    // An empty path would silently mean the default one.
    auto path = [&](std::string& out) {
      if (!value(out)) return false;
      // main reads an empty path field as an option that was not given.
      if (out.empty()) error = "option " + arg + " needs a path, not an empty one";
      return !out.empty();
    };
    std::string text;
    if (arg == "--help" || arg == "-h") {
      options.help = true;
    } else if (arg == "--headless") {
      options.headless = true;
    } else if (arg == "--json") {
      options.json = true;
    } else if (arg == "--autoplay") {
      options.autoplay = true;
    } else if (arg == "--away") {
      options.away = true;
    } else if (arg == "--audit") {
      options.audit = true;
    } else if (arg == "--verbose") {
      options.verbose = true;
    } else if (arg == "--seconds") {
      if (!value(text)) return std::nullopt;
      // Negative values are refused here, so after the loop a negative options.seconds can only be
      // the default of -1, meaning that --seconds was absent. The checks below rely on this.
      if (!ParseDouble(text, options.seconds) || options.seconds < 0 ||
          options.seconds > kMaxSeconds) {
        error =
            "--seconds needs a number of seconds from 0 to 31536000 (a year), not '" + text + "'";
        return std::nullopt;
      }
    } else if (arg == "--step") {
      if (!value(text)) return std::nullopt;
      double step = 0;
      // The limits are tested on the double, before the narrowing to float, so that exactly 0.0001
      // is accepted.
      if (!ParseDouble(text, step) || step < kMinStep || step > 1) {
        error = "--step needs a number of seconds from 0.0001 to 1, not '" + text + "'";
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
      if (!path(options.scenePath)) return std::nullopt;
    } else if (arg == "--save") {
      if (!path(options.savePath)) return std::nullopt;
    } else if (arg == "--input") {
      if (!path(options.inputPath)) return std::nullopt;
    } else if (arg == "--window") {
      if (!value(text)) return std::nullopt;
      int w = 0, h = 0;
      // The lower limit also keeps a given size apart from 0, which in Options stands for the
      // default size.
      if (!ParseWindowSize(text, w, h) || w < 64 || h < 64 || w > 8192 || h > 8192) {
        error = "--window needs a size such as 1080x2340 (64 to 8192 pixels a side), not '" + text +
                "'";
        return std::nullopt;
      }
      options.windowWidth = w;
      options.windowHeight = h;
    } else if (arg == "--screenshot") {
      if (!path(options.screenshotPath)) return std::nullopt;
    } else if (arg == "--record") {
      if (!path(options.recordPath)) return std::nullopt;
    } else if (arg == "--report") {
      if (!path(options.reportDir)) return std::nullopt;
    } else {
      // Names must match in full, so "--seed=5" and a bare file name both end here.
      error = "unknown option '" + arg + "'";
      return std::nullopt;
    }
  }
  // A screenshot without --seconds runs 0 seconds. This stands before the --report check, which
  // therefore sees 0 and not -1 when both options are given.
  if (!options.screenshotPath.empty() && options.seconds < 0) options.seconds = 0;
  if (options.autoplay && !options.inputPath.empty()) {
    error = "--autoplay and --input cannot both play the input of one run";
    return std::nullopt;
  }
  // seconds < 0 means that --seconds was not given; an explicit 0 passes.
  if (!options.reportDir.empty() && (!options.headless || options.seconds < 0)) {
    error = "--report needs --headless and --seconds N";
    return std::nullopt;
  }
  return options;
}

}  // namespace app
