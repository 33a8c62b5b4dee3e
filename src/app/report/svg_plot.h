// Line plots as SVG: a few series of (x, y) points over shared axes, with ticks, a title, axis
// labels and a legend. Written by hand so that the reports need no plotting library.
#pragma once

#include <string>
#include <vector>

namespace app {

struct PlotSeries {
  std::string name;
  std::vector<double> x;
  std::vector<double> y;  // as many as x
};

struct LinePlot {
  std::string title;
  std::string xLabel;
  std::string yLabel;
  std::vector<PlotSeries> series;
};

// The plot as a standalone SVG document, 800 x 450. Axes start at zero unless the data go below.
std::string PlotSvg(const LinePlot& plot);

// Tick values for an axis from low to high: about `count` round steps (1, 2 or 5 times a power
// of ten), the first at or below low, the last at or above high.
std::vector<double> NiceTicks(double low, double high, int count);

}  // namespace app
