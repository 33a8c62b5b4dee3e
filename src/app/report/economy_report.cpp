/*
 * Writes one run's rows and events as CSV, then reads back the runs found in the folder and draws
 * the plots and the Markdown summary from them. The new run goes through the same files as the
 * older ones, so its CSVs have to be on disk before RunsIn scans the folder. EconomySummary builds
 * the main table and passes its stream on to the helpers for events, unlocks and twenty-minute
 * stretches, which share its number format. Parse errors gain the line number in the reader and
 * the file path in RunsIn.
 */
#include "app/report/economy_report.h"

#include <algorithm>
#include <fstream>
#include <iomanip>
#include <optional>
#include <sstream>
#include <stdexcept>

#include "app/report/svg_plot.h"

namespace app {
namespace {

// The reader compares this line as a whole, and ParseRow takes fields by position. A changed
// column therefore has to change here, in EconomyCsv, in ParseRow and in the field count together.
const char* const kHeader =
    "minute,money,gems,income,gemsEarned,paid,turnedAway,chefIdle,waiterIdle,chefLevels,"
    "waiterLevels,tablesFull";

// Two staff at level 1 and one at level 3 give "1x2 3x1". No commas appear, so the text fits in
// one CSV field; an empty map gives an empty field.
std::string Levels(const std::map<int, int>& levels) {
  std::ostringstream text;
  for (const auto& [level, count] : levels)
    text << (text.tellp() > 0 ? " " : "") << level << "x" << count;
  return text.str();
}

// The reverse of Levels. Empty text gives an empty map, which is how a row without such staff
// reads back.
std::map<int, int> ParseLevels(const std::string& text) {
  std::map<int, int> levels;
  std::istringstream in(text);
  std::string pair;
  while (in >> pair) {
    const std::size_t x = pair.find('x');
    if (x == std::string::npos) throw std::runtime_error("bad staff levels \"" + text + "\"");
    levels[std::stoi(pair.substr(0, x))] = std::stoi(pair.substr(x + 1));
  }
  return levels;
}

std::vector<std::string> Fields(const std::string& line) {
  std::vector<std::string> fields;
  std::string field;
  std::istringstream in(line);
  while (std::getline(in, field, ',')) fields.push_back(field);
  // std::getline yields nothing after a final comma, so "a,b," would give two fields; the empty
  // third one is added here.
  if (!line.empty() && line.back() == ',') fields.emplace_back();
  return fields;
}

// The caller has to check that there are twelve fields, because the indexes are not checked here.
// A field that is not a number makes the std:: conversion throw, and ReadEconomyCsv adds the line
// number.
EconomyRow ParseRow(const std::vector<std::string>& f) {
  EconomyRow row;
  row.minute = std::stod(f[0]);
  row.money = std::stod(f[1]);
  row.gems = std::stod(f[2]);
  row.income = std::stod(f[3]);
  row.gemsEarned = std::stod(f[4]);
  row.paid = std::stoll(f[5]);
  row.turnedAway = std::stoll(f[6]);
  row.chefIdle = std::stod(f[7]);
  row.waiterIdle = std::stod(f[8]);
  row.chefLevels = ParseLevels(f[9]);
  row.waiterLevels = ParseLevels(f[10]);
  row.tablesFull = std::stod(f[11]);
  return row;
}

void WriteFile(const std::filesystem::path& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary);
  out << text;
  // Flushing before the test brings out errors of buffered data. A file that could not be opened
  // also ends up here, since the stream has already failed.
  if (!out.flush()) throw std::runtime_error("cannot write " + path.string());
}

std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + path.string());
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// Every run whose CSV is in dir, by name.
std::vector<EconomyRun> RunsIn(const std::filesystem::path& dir) {
  std::vector<EconomyRun> runs;
  for (const auto& entry : std::filesystem::directory_iterator(dir)) {
    const std::string file = entry.path().filename().string();
    // Searching from position 0 backwards tests for a prefix only. The prefix has nine characters,
    // so the stem "run-seed-7" leaves "7" below.
    if (file.rfind("run-seed-", 0) != 0 || entry.path().extension() != ".csv") continue;
    const std::string seed = entry.path().stem().string().substr(9);
    try {
      runs.push_back({"seed " + seed, ReadEconomyCsv(ReadFile(entry.path())), {}, false});
    } catch (const std::exception& e) {
      throw std::runtime_error(entry.path().string() + ": " + e.what());
    }
    const std::filesystem::path events = dir / ("events-seed-" + seed + ".csv");
    // A run without an events file is still reported, but hasEvents stays false and the tables of
    // events leave it out.
    if (!std::filesystem::exists(events)) continue;
    try {
      runs.back().events = ReadEventsCsv(ReadFile(events));
      runs.back().hasEvents = true;
    } catch (const std::exception& e) {
      throw std::runtime_error(events.string() + ": " + e.what());
    }
  }
  // A directory is listed in no particular order; sorting keeps the order of lines and table rows
  // steady between reports. Names compare as text, so "seed 10" comes before "seed 2".
  std::sort(runs.begin(), runs.end(),
            [](const EconomyRun& a, const EconomyRun& b) { return a.name < b.name; });
  return runs;
}

// Makes one series per run, with the row's minute as x and whatever value picks from the row as y.
template <class Value>
LinePlot Plot(const std::vector<EconomyRun>& runs, std::string title, std::string yLabel,
              Value value) {
  LinePlot plot{std::move(title), "game minutes", std::move(yLabel), {}};
  for (const EconomyRun& run : runs) {
    PlotSeries s{run.name, {}, {}};
    for (const EconomyRow& row : run.rows) {
      s.x.push_back(row.minute);
      s.y.push_back(value(row));
    }
    plot.series.push_back(std::move(s));
  }
  return plot;
}

}  // namespace

std::string EconomyCsv(const std::vector<EconomyRow>& rows) {
  std::ostringstream csv;
  // Ten significant digits, so a balance of 1234567 is written out in full where the stream's
  // default of six would round it.
  csv << kHeader << "\n" << std::setprecision(10);
  for (const EconomyRow& r : rows)
    csv << r.minute << "," << r.money << "," << r.gems << "," << r.income << "," << r.gemsEarned
        << "," << r.paid << "," << r.turnedAway << "," << r.chefIdle << "," << r.waiterIdle << ","
        << Levels(r.chefLevels) << "," << Levels(r.waiterLevels) << "," << r.tablesFull << "\n";
  return csv.str();
}

std::vector<EconomyRow> ReadEconomyCsv(const std::string& text) {
  std::istringstream in(text);
  std::string line;
  if (!std::getline(in, line) || line != kHeader)
    throw std::runtime_error("line 1: not an economy table");
  std::vector<EconomyRow> rows;
  // Blank lines are skipped but still counted, so the number in an error is the line's place in
  // the text.
  for (int number = 2; std::getline(in, line); ++number) {
    if (line.empty()) continue;
    const std::vector<std::string> fields = Fields(line);
    try {
      if (fields.size() != 12) throw std::runtime_error("12 fields expected");
      rows.push_back(ParseRow(fields));
    } catch (const std::exception& e) {
      throw std::runtime_error("line " + std::to_string(number) + ": " + e.what());
    }
  }
  return rows;
}

namespace {

bool IsPurchaseOrUnlock(const EconomyEvent& e) { return e.what != "tutorial end"; }

// The longest stretch of the run without a purchase or an unlock, from its start to its end.
double LongestWait(const EconomyRun& run) {
  // Purchases at minutes 3 and 10 in a run of 30 minutes give waits of 3, 7 and 20, so the result
  // is 20. Events have to be in order of time. Without rows the end of the run is taken to be the
  // last purchase, and the final wait is 0.
  double last = 0, longest = 0;
  for (const EconomyEvent& e : run.events)
    if (IsPurchaseOrUnlock(e)) {
      longest = std::max(longest, e.minute - last);
      last = e.minute;
    }
  const double end = run.rows.empty() ? last : run.rows.back().minute;
  return std::max(longest, end - last);
}

void EventsSummary(std::ostream& md, const std::vector<EconomyRun>& runs) {
  md << "\n| run | chefs bought | waiters bought | unlocks (game minute) | tutorial end | "
        "longest wait for a purchase or unlock (minutes) |\n"
     << "|---|---|---|---|---|---|\n";
  for (const EconomyRun& run : runs) {
    if (!run.hasEvents) continue;
    int chefs = 0, waiters = 0;
    std::string unlocks, tutorial = "-";
    // One stream serves the whole run: str("") empties its text but keeps the one-decimal format.
    std::ostringstream minute;
    minute << std::fixed << std::setprecision(1);
    // Whatever is not a chef, a waiter or the tutorial's end counts as an unlock, so a new kind of
    // event would be listed there, as in "Burger Station 4.5, table 6.0".
    for (const EconomyEvent& e : run.events) {
      minute.str("");
      minute << e.minute;
      if (e.what == "chef")
        ++chefs;
      else if (e.what == "waiter")
        ++waiters;
      else if (e.what == "tutorial end")
        tutorial = minute.str();
      else
        unlocks += (unlocks.empty() ? "" : ", ") + e.what + " " + minute.str();
    }
    md << "| " << run.name << " | " << chefs << " | " << waiters << " | "
       << (unlocks.empty() ? "-" : unlocks) << " | " << tutorial << " | " << LongestWait(run)
       << " |\n";
  }
}

// Income (or, with paid, guests who paid) per minute over rows [first, last) of run; none when
// the range is empty.
std::optional<double> IncomePerMinute(const EconomyRun& run, std::size_t first, std::size_t last,
                                      bool paid = false) {
  double income = 0, minutes = 0;
  for (std::size_t i = first; i < last && i < run.rows.size(); ++i) {
    income += paid ? static_cast<double>(run.rows[i].paid) : run.rows[i].income;
    // A row lasts from the previous row's minute to its own, and the first one from 0. Rows ending
    // at 1, 2 and 2.5 with incomes 60, 60 and 30 give 150 / 2.5 = 60, so a short last row does not
    // drag the rate down.
    minutes += run.rows[i].minute - (i > 0 ? run.rows[i - 1].minute : 0.0);
  }
  if (minutes <= 0) return std::nullopt;
  return income / minutes;
}

constexpr std::size_t kAroundUnlock = 5;  // minutes averaged before and after an unlock

// Income (or guests paid) per minute over the five whole minutes before the minute and the five
// after it.
std::pair<std::optional<double>, std::optional<double>> IncomeAround(const EconomyRun& run,
                                                                     double minute,
                                                                     bool paid = false) {
  std::size_t after = 0;  // the first row that starts at or after the minute
  // With rows ending at 1, 2, 3 and so on and an unlock at 3.4, after becomes 4, the row that
  // starts at minute 4. The tolerance lets an unlock right on a row's edge match that edge despite
  // rounding.
  while (after < run.rows.size() && (after > 0 ? run.rows[after - 1].minute : 0.0) < minute - 1e-9)
    ++after;
  // The row in which the unlock falls belongs to neither side. For 3.4 before is 3, so rows 0 to 2
  // and rows 4 to 8 are averaged; for exactly 3.0 both indexes are 3 and no row is left out.
  const std::size_t before =
      after > 0 && run.rows[after - 1].minute > minute + 1e-9 ? after - 1 : after;
  // The indexes are unsigned, so the start is held at 0 instead of subtracting past it. Near
  // either end of the run the average covers fewer than five rows, and with none it is empty.
  return {before > 0 ? IncomePerMinute(run, before >= kAroundUnlock ? before - kAroundUnlock : 0,
                                       before, paid)
                     : std::nullopt,
          IncomePerMinute(run, after, after + kAroundUnlock, paid)};
}

// An absent value prints as "-", which keeps it apart from a measured 0.
std::string Figure(const std::optional<double>& value, int decimals = 0) {
  if (!value) return "-";
  std::ostringstream text;
  text << std::fixed << std::setprecision(decimals) << *value;
  return text.str();
}

void UnlocksSummary(std::ostream& md, const std::vector<EconomyRun>& runs) {
  md << "\n| run | unlock | game minute | income per minute, 5 minutes before | 5 minutes after | "
        "change | guests paid per minute, before | after |\n|---|---|---|---|---|---|---|---|\n";
  for (const EconomyRun& run : runs)
    for (const EconomyEvent& e : run.events) {
      // Leaves the station and table unlocks.
      if (e.what == "chef" || e.what == "waiter" || !IsPurchaseOrUnlock(e)) continue;
      const auto [before, after] = IncomeAround(run, e.minute);
      std::string change = "-";
      // From 200 to 250 is 100 * (1.25 - 1) = 25%. The change stays "-" when a side has no rows or
      // the earlier income is 0, which could not be divided by.
      if (before && after && *before > 0) change = Figure(100 * (*after / *before - 1)) + "%";
      const auto [paidBefore, paidAfter] = IncomeAround(run, e.minute, true);
      md << "| " << run.name << " | " << e.what << " | " << e.minute << " | " << Figure(before)
         << " | " << Figure(after) << " | " << change << " | " << Figure(paidBefore, 1) << " | "
         << Figure(paidAfter, 1) << " |\n";
    }
}

// What holds income back: the staff kind that is busy nearly all the time (the busier one when
// both are), else the tables when they are nearly always all taken, else the guests' arrival.
const char* Bottleneck(double chefBusy, double waiterBusy, double tablesFull) {
  // Chefs at 0.85 and waiters at 0.9 give "waiters", and equal shares give "chefs". With both
  // below 0.8, tables full for 0.5 of the time give "tables".
  constexpr double kSaturated = 0.8;
  if (chefBusy < kSaturated && waiterBusy < kSaturated)
    return tablesFull >= 0.5 ? "tables" : "arrivals";
  return chefBusy >= waiterBusy ? "chefs" : "waiters";
}

constexpr double kStretchMinutes = 20;

void StretchesSummary(std::ostream& md, const std::vector<EconomyRun>& runs) {
  md << "\n| run | game minutes | income per minute | chefs busy | waiters busy | "
        "tables all taken | bottleneck |\n|---|---|---|---|---|---|---|\n";
  for (const EconomyRun& run : runs) {
    std::size_t first = 0;
    // Cuts the run into consecutive stretches, each starting where the previous one ended: 45
    // one-minute rows give 0-20, 20-40 and 40-45.
    while (first < run.rows.size()) {
      const double start = first > 0 ? run.rows[first - 1].minute : 0.0;
      std::size_t last = first;
      double chefs = 0, waiters = 0, full = 0, chefRows = 0, waiterRows = 0;
      // The small allowance keeps the row that ends on the twentieth minute inside the stretch
      // when its minute was rounded in the CSV.
      for (; last < run.rows.size() && run.rows[last].minute <= start + kStretchMinutes + 1e-3;
           ++last) {
        const EconomyRow& r = run.rows[last];
        // A row without chefs has an idle share of 0, which would read as fully busy. Such rows
        // are left out of the sum and of the divisor; the waiters are handled likewise.
        if (!r.chefLevels.empty()) chefs += 1 - r.chefIdle, ++chefRows;
        if (!r.waiterLevels.empty()) waiters += 1 - r.waiterIdle, ++waiterRows;
        full += r.tablesFull;
      }
      // A row that alone spans more than a stretch fits in none; without this exit first would not
      // advance and the loop would not end.
      if (last == first) break;
      const double n = static_cast<double>(last - first);
      // With no staff of a kind in the stretch, the divisor of 1 leaves a busy share of 0.
      chefs /= std::max(1.0, chefRows);
      waiters /= std::max(1.0, waiterRows);
      md << "| " << run.name << " | " << start << "-" << run.rows[last - 1].minute << " | "
         << Figure(IncomePerMinute(run, first, last)) << " | " << 100 * chefs << "% | "
         << 100 * waiters << "% | " << 100 * full / n << "% | "
         << Bottleneck(chefs, waiters, full / n) << " |\n";
      first = last;
    }
  }
}

}  // namespace

std::string EconomySummary(const std::vector<EconomyRun>& runs) {
  std::ostringstream md;
  // Holds for the helpers too, as they write numbers straight to this stream.
  md << std::fixed << std::setprecision(1);
  md << "# Economy report\n\n"
     << "| run | minutes | money at end | gems at end | income per minute | customers paid | "
        "turned away | chefs idle | waiters idle | chefs | waiters |\n"
     << "|---|---|---|---|---|---|---|---|---|---|---|\n";
  for (const EconomyRun& run : runs) {
    double income = 0, chefIdle = 0, waiterIdle = 0;
    std::int64_t paid = 0, away = 0;
    for (const EconomyRow& r : run.rows) {
      income += r.income;
      paid += r.paid;
      away += r.turnedAway;
      chefIdle += r.chefIdle;
      waiterIdle += r.waiterIdle;
    }
    // A run without rows shows zeros: the default row stands in for the last one, and the divisor
    // n is kept at 1 or more. Income is divided by game minutes, while the idle shares are plain
    // means over the rows.
    const EconomyRow last = run.rows.empty() ? EconomyRow{} : run.rows.back();
    const double n = std::max<double>(1.0, static_cast<double>(run.rows.size()));
    md << "| " << run.name << " | " << last.minute << " | " << last.money << " | " << last.gems
       << " | " << (last.minute > 0 ? income / last.minute : 0.0) << " | " << paid << " | " << away
       << " | " << 100 * chefIdle / n << "% | " << 100 * waiterIdle / n << "% | "
       << Levels(last.chefLevels) << " | " << Levels(last.waiterLevels) << " |\n";
  }
  if (std::any_of(runs.begin(), runs.end(), [](const EconomyRun& r) { return r.hasEvents; }))
    EventsSummary(md, runs);
  if (std::any_of(runs.begin(), runs.end(), [](const EconomyRun& r) { return r.hasEvents; }))
    UnlocksSummary(md, runs);
  StretchesSummary(md, runs);
  md << "\nStaff columns: level x count at the end. Busy: the share of time not idle. Bottleneck: "
        "the staff kind busy 80% of the time or more (the busier), else the tables when all are "
        "taken half the time or more, else the guests' arrival. Plots: money.svg, income.svg, "
        "idle.svg.\n";
  return md.str();
}

void WriteEconomyReport(const std::filesystem::path& dir, unsigned seed,
                        const std::vector<EconomyRow>& rows,
                        const std::vector<EconomyEvent>& events) {
  std::error_code error;
  // With an error code the call does not throw, and a folder that already exists is no error.
  std::filesystem::create_directories(dir, error);
  if (error) throw std::runtime_error("cannot make the report folder " + dir.string());
  // Files of the same seed are replaced. The events file is written even when there are no events,
  // so this run counts as having them.
  WriteFile(dir / ("run-seed-" + std::to_string(seed) + ".csv"), EconomyCsv(rows));
  WriteFile(dir / ("events-seed-" + std::to_string(seed) + ".csv"), EventsCsv(events));
  const std::vector<EconomyRun> runs = RunsIn(dir);
  WriteFile(dir / "money.svg", PlotSvg(Plot(runs, "Money over time", "money",
                                            [](const EconomyRow& r) { return r.money; })));
  WriteFile(dir / "income.svg", PlotSvg(Plot(runs, "Income per minute", "money per minute",
                                             [](const EconomyRow& r) { return r.income; })));
  auto idle = Plot(runs, "Idle share of staff", "idle %",
                   [](const EconomyRow& r) { return 100 * r.chefIdle; });
  for (PlotSeries& s : idle.series) s.name += " chefs";
  // Only the series of this second plot are used, so it needs no title or labels. They join the
  // chefs' lines, giving two lines per run in one picture.
  const auto waiters = Plot(runs, "", "", [](const EconomyRow& r) { return 100 * r.waiterIdle; });
  for (const PlotSeries& s : waiters.series) idle.series.push_back({s.name + " waiters", s.x, s.y});
  WriteFile(dir / "idle.svg", PlotSvg(idle));
  WriteFile(dir / "summary.md", EconomySummary(runs));
}

}  // namespace app
