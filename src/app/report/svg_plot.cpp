/*
 * Draws a line plot as SVG text. PlotSvg gathers the range of the finite data, widens it to
 * include zero and turns it into round ticks; the outermost ticks then become the edges of the
 * axes. Axes and Lines both place things through the same Frame, which keeps the grid and the data
 * aligned. Lines are drawn after the axes and so lie on top of the grid.
 */
#include "app/report/svg_plot.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <sstream>

namespace app {
namespace {

constexpr double kWidth = 800, kHeight = 450;
constexpr double kLeft = 80, kRight = 170, kTop = 40, kBottom = 60;  // margins round the axes
// Colours that stay apart for the common colour-vision deficiencies.
const char* const kColours[] = {"#0072B2", "#E69F00", "#009E73", "#CC79A7", "#56B4E9", "#D55E00"};

// Titles, labels and series names pass through here, so a "<" or "&" in them cannot break the
// markup.
std::string Escape(const std::string& text) {
  std::string out;
  for (char c : text) {
    if (c == '<')
      out += "&lt;";
    else if (c == '>')
      out += "&gt;";
    else if (c == '&')
      out += "&amp;";
    else if (c == '"')
      out += "&quot;";
    else
      out += c;
  }
  return out;
}

// Ticks come from repeated addition, which can leave a tiny remainder where zero is meant; it
// prints as 0.
std::string Number(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%g", std::abs(value) < 1e-12 ? 0.0 : value);
  return text;
}

// Starts inverted, so the first finite value sets both ends, and low > high means that nothing was
// added.
struct Range {
  double low = std::numeric_limits<double>::infinity();
  double high = -std::numeric_limits<double>::infinity();
  void Add(double v) {
    if (!std::isfinite(v)) return;
    low = std::min(low, v);
    high = std::max(high, v);
  }
  // From zero (unless the data go below), never empty.
  void Settle() {
    // Data from 5 to 9 become 0 to 9; no data, or only zeros, become 0 to 1.
    if (low > high) low = high = 0;
    low = std::min(low, 0.0);
    if (high <= low) high = low + 1;
  }
};

// Maps data to picture coordinates, with the first and last tick at the edges. Each list needs two
// different ticks, or the division would be by zero. With x ticks from 0 to 10, 5 lands at 80 +
// 0.5 * 550 = 355. Y is subtracted because SVG counts downwards.
struct Frame {
  std::vector<double> xTicks, yTicks;
  double X(double x) const {
    return kLeft +
           (x - xTicks.front()) / (xTicks.back() - xTicks.front()) * (kWidth - kLeft - kRight);
  }
  double Y(double y) const {
    return kHeight - kBottom -
           (y - yTicks.front()) / (yTicks.back() - yTicks.front()) * (kHeight - kTop - kBottom);
  }
};

void Axes(std::ostringstream& svg, const Frame& f, const LinePlot& plot) {
  for (double t : f.yTicks) {
    svg << "<line x1='" << kLeft << "' y1='" << f.Y(t) << "' x2='" << kWidth - kRight << "' y2='"
        << f.Y(t) << "' stroke='#ddd'/>\n"
        << "<text x='" << kLeft - 6 << "' y='" << f.Y(t) + 4 << "' text-anchor='end'>" << Number(t)
        << "</text>\n";
  }
  for (double t : f.xTicks)
    svg << "<text x='" << f.X(t) << "' y='" << kHeight - kBottom + 18 << "' text-anchor='middle'>"
        << Number(t) << "</text>\n";
  svg << "<rect x='" << kLeft << "' y='" << kTop << "' width='" << kWidth - kLeft - kRight
      << "' height='" << kHeight - kTop - kBottom << "' fill='none' stroke='#333'/>\n"
      << "<text x='" << kWidth / 2 << "' y='24' text-anchor='middle' font-size='16'>"
      << Escape(plot.title) << "</text>\n"
      << "<text x='" << (kLeft + kWidth - kRight) / 2 << "' y='" << kHeight - 16
      << "' text-anchor='middle'>" << Escape(plot.xLabel) << "</text>\n"
      << "<text transform='translate(18," << (kTop + kHeight - kBottom) / 2
      << ") rotate(-90)' text-anchor='middle'>" << Escape(plot.yLabel) << "</text>\n";
}

void Lines(std::ostringstream& svg, const Frame& f, const LinePlot& plot) {
  for (std::size_t i = 0; i < plot.series.size(); ++i) {
    const PlotSeries& s = plot.series[i];
    // Colours repeat from the seventh series on.
    const char* colour = kColours[i % std::size(kColours)];
    svg << "<polyline fill='none' stroke-width='2' stroke='" << colour << "' points='";
    // A point with a value that is not finite is dropped, and the line joins its neighbours.
    for (std::size_t k = 0; k < std::min(s.x.size(), s.y.size()); ++k)
      if (std::isfinite(s.x[k]) && std::isfinite(s.y[k]))
        svg << f.X(s.x[k]) << "," << f.Y(s.y[k]) << " ";
    svg << "'/>\n";
    // The legend stands in the right margin, one entry every 20 units downwards.
    const double y = kTop + 14 + 20.0 * static_cast<double>(i);
    svg << "<line x1='" << kWidth - kRight + 12 << "' y1='" << y - 4 << "' x2='"
        << kWidth - kRight + 32 << "' y2='" << y - 4 << "' stroke-width='3' stroke='" << colour
        << "'/>\n<text x='" << kWidth - kRight + 38 << "' y='" << y << "'>" << Escape(s.name)
        << "</text>\n";
  }
}

}  // namespace

std::vector<double> NiceTicks(double low, double high, int count) {
  if (!(high > low)) high = low + 1;
  // For 0 to 45 with count 8 the rough step is 5.625 and the power 1; the first multiple that is
  // large enough is 10, which gives ticks 0, 10, 20, 30, 40 and 50. The count is thus a wish, not
  // a promise.
  const double rough = (high - low) / std::max(count, 1);
  const double power = std::pow(10.0, std::floor(std::log10(rough)));
  double step = power;
  for (double m : {1.0, 2.0, 5.0, 10.0})
    if (m * power >= rough) {
      step = m * power;
      break;
    }
  std::vector<double> ticks;
  // Starts at or below low and runs until a tick reaches high, so the data fit between the outer
  // ticks. The tolerance avoids an extra tick when rounding leaves the last one just short.
  for (double t = std::floor(low / step) * step; ticks.empty() || ticks.back() < high - 1e-9 * step;
       t += step)
    ticks.push_back(t);
  if (ticks.size() < 2) ticks.push_back(ticks.back() + step);
  return ticks;
}

std::string PlotSvg(const LinePlot& plot) {
  Range xs, ys;
  for (const PlotSeries& s : plot.series) {
    for (double x : s.x) xs.Add(x);
    for (double y : s.y) ys.Add(y);
  }
  // Settling has to come before the ticks are made: an empty range still holds infinities.
  xs.Settle();
  ys.Settle();
  const Frame frame{NiceTicks(xs.low, xs.high, 8), NiceTicks(ys.low, ys.high, 6)};
  std::ostringstream svg;
  svg << "<svg xmlns='http://www.w3.org/2000/svg' width='" << kWidth << "' height='" << kHeight
      << "' font-family='sans-serif' font-size='12'>\n<rect width='100%' height='100%' "
         "fill='white'/>\n";
  Axes(svg, frame, plot);
  Lines(svg, frame, plot);
  svg << "</svg>\n";
  return svg.str();
}

}  // namespace app
