/*
 * Collects the durations of drawn frames and reduces them to a median, a 99th percentile and a
 * maximum. The first call to Drawn keeps just the time since the start and drops its own duration;
 * later calls append to the list that Summary sorts a copy of. The process's age is worked out
 * separately, from the system's clock.
 */
#include "app/window/frame_times.h"

#include <algorithm>
#include <cmath>
#include <ctime>
#include <fstream>
#include <sstream>
#include <string>

#include <unistd.h>

namespace app::window {
namespace {

// The value at fraction q of the sorted times, by the nearest rank.
double Quantile(const std::vector<float>& sorted, double q) {
  if (sorted.empty()) return 0.0;
  // Ranks count from 1: for ten times, q = 0.5 gives rank 5 (element 4) and q = 0.99 gives 9.9,
  // rounded up to rank 10 (element 9). The clamp keeps q = 0 on the first element.
  const auto rank = static_cast<std::size_t>(std::ceil(q * static_cast<double>(sorted.size())));
  return sorted[std::clamp<std::size_t>(rank, 1, sorted.size()) - 1];
}

}  // namespace

void FrameTimes::Drawn(double milliseconds, double millisecondsSinceStart) {
  if (!first_) {
    first_ = true;
    firstFrameMs_ = millisecondsSinceStart;
    return;
  }
  times_.push_back(static_cast<float>(milliseconds));
}

FrameTimeSummary FrameTimes::Summary(double wallSeconds) const {
  FrameTimeSummary s;
  s.framesDrawn = drawn();
  s.framesSkipped = skipped_;
  s.firstFrameMs = firstFrameMs_;
  if (wallSeconds > 0.0) s.framesPerSecond = static_cast<double>(s.framesDrawn) / wallSeconds;
  if (times_.empty()) return s;
  std::vector<float> sorted = times_;
  std::sort(sorted.begin(), sorted.end());
  s.medianMs = Quantile(sorted, 0.5);
  s.p99Ms = Quantile(sorted, 0.99);
  s.longestMs = sorted.back();
  return s;
}

double MillisecondsSinceProcessStart() {
#ifdef __linux__
  // The process's start in clock ticks since boot is field 22 of /proc/self/stat, after the
  // command name in parentheses (which may hold spaces).
  std::ifstream file("/proc/self/stat");
  std::string line;
  if (!std::getline(file, line)) return 0.0;
  const auto close = line.rfind(')');
  if (close == std::string::npos) return 0.0;
  // Skips the parenthesis and the space after it, so the stream begins at field 3; the loop
  // discards fields 3 to 21 and leaves field 22 to be read next.
  std::istringstream fields(line.substr(close + 2));
  std::string field;
  for (int i = 3; i < 22 && fields >> field; ++i) {
  }
  unsigned long long startTicks = 0;
  if (!(fields >> startTicks)) return 0.0;
  timespec now{};
  // This clock runs on while the system is suspended, as the start ticks do.
  clock_gettime(CLOCK_BOOTTIME, &now);
  const double ticks = static_cast<double>(sysconf(_SC_CLK_TCK));
  const double sinceBoot =
      static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
  return std::max(0.0, (sinceBoot - static_cast<double>(startTicks) / ticks) * 1000.0);
#else
  return 0.0;
#endif
}

}  // namespace app::window
