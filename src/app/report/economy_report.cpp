/*
 * Stores a run's minute rows as CSV and builds plots and a Markdown summary from the tables in a
 * report folder. WriteEconomyReport writes the current run first, then RunsIn reads the whole
 * folder back, so the new run takes the same path as earlier ones. EconomyCsv and ReadEconomyCsv
 * must agree on the header and the column order. Reading errors gain the line number and then the
 * file's path on their way up.
 */
#include "app/report/economy_report.h"

#include <algorithm>
#include <fstream>
#include <iomanip>
#include <sstream>
#include <stdexcept>

#include "app/report/svg_plot.h"

namespace app {
namespace {

// A change of columns also has to reach EconomyCsv, the indexes in ParseRow and the field count in
// ReadEconomyCsv.
const char* const kHeader =
    "minute,money,gems,income,gemsEarned,paid,turnedAway,chefIdle,waiterIdle,chefLevels,"
    "waiterLevels";

// Three staff at level 1 and one at level 2 become "1x3 2x1". The separator is a space, so the
// list stays within one CSV field; an empty map gives an empty field.
std::string Levels(const std::map<int, int>& levels) {
  std::ostringstream text;
  for (const auto& [level, count] : levels) text << (text.tellp() > 0 ? " " : "") << level << "x" << count;
  return text.str();
}

std::map<int, int> ParseLevels(const std::string& text) {
  std::map<int, int> levels;
  std::istringstream in(text);
  std::string pair;
  // Reading by white space turns an empty field back into an empty map, the reverse of Levels.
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
  // std::getline yields no field after a final comma. A run without waiters ends its rows that
  // way, and without this line such a row would have 10 fields instead of 11.
  if (!line.empty() && line.back() == ',') fields.emplace_back();
  return fields;
}

// Reads f[0] to f[10] unchecked, so the caller must have made sure of 11 fields. Text that is not
// a number throws from the std::sto functions.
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
  return row;
}

void WriteFile(const std::filesystem::path& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary);
  out << text;
  // Flushing brings a failed write to light here, where it can still be reported; a file that
  // could not be opened fails the same test.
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
    // rfind with position 0 tests for the prefix only. That prefix has 9 characters, so substr(9)
    // below turns "run-seed-7" into "7".
    if (file.rfind("run-seed-", 0) != 0 || entry.path().extension() != ".csv") continue;
    const std::string seed = entry.path().stem().string().substr(9);
    try {
      runs.push_back({"seed " + seed, ReadEconomyCsv(ReadFile(entry.path())), {}, false});
    } catch (const std::exception& e) {
      throw std::runtime_error(entry.path().string() + ": " + e.what());
    }
    const std::filesystem::path events = dir / ("events-seed-" + seed + ".csv");
    // A run without an events file stays in the report with hasEvents false, which keeps it out of
    // the events table only.
    if (!std::filesystem::exists(events)) continue;
    try {
      runs.back().events = ReadEventsCsv(ReadFile(events));
      runs.back().hasEvents = true;
    } catch (const std::exception& e) {
      throw std::runtime_error(events.string() + ": " + e.what());
    }
  }
  // Directory iteration has no set order, so sorting keeps the output stable. Names compare as
  // text: "seed 10" comes before "seed 2".
  std::sort(runs.begin(), runs.end(),
            [](const EconomyRun& a, const EconomyRun& b) { return a.name < b.name; });
  return runs;
}

// Makes one series per run, with the minute as x and whatever the callable value picks from a row
// as y.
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
  csv << kHeader << "\n" << std::setprecision(10);
  for (const EconomyRow& r : rows)
    csv << r.minute << "," << r.money << "," << r.gems << "," << r.income << "," << r.gemsEarned
        << "," << r.paid << "," << r.turnedAway << "," << r.chefIdle << "," << r.waiterIdle << ","
        << Levels(r.chefLevels) << "," << Levels(r.waiterLevels) << "\n";
  return csv.str();
}

std::vector<EconomyRow> ReadEconomyCsv(const std::string& text) {
  std::istringstream in(text);
  std::string line;
  if (!std::getline(in, line) || line != kHeader)
    throw std::runtime_error("line 1: not an economy table");
  std::vector<EconomyRow> rows;
  for (int number = 2; std::getline(in, line); ++number) {
    if (line.empty()) continue;
    const std::vector<std::string> fields = Fields(line);
    try {
      // The count is checked before ParseRow indexes the fields, and inside the try so that the
      // message gets its line number.
      if (fields.size() != 11) throw std::runtime_error("11 fields expected");
      rows.push_back(ParseRow(fields));
    } catch (const std::exception& e) {
      throw std::runtime_error("line " + std::to_string(number) + ": " + e.what());
    }
  }
  return rows;
}

namespace {

// The text must match the one EventWatcher::Look writes; every other event counts as a purchase or
// unlock.
bool IsPurchaseOrUnlock(const EconomyEvent& e) { return e.what != "tutorial end"; }

// The longest stretch of the run without a purchase or an unlock, from its start to its end.
double LongestWait(const EconomyRun& run) {
  double last = 0, longest = 0;
  for (const EconomyEvent& e : run.events)
    if (IsPurchaseOrUnlock(e)) {
      longest = std::max(longest, e.minute - last);
      last = e.minute;
    }
  // The run ends at its last row, or at the last such event when there are no rows. Events at
  // minutes 3 and 10 with a last row at 12 give waits of 3, 7 and 2, so the result is 7.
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
    std::ostringstream minute;
    minute << std::fixed << std::setprecision(1);
    for (const EconomyEvent& e : run.events) {
      // Clears the previous event's text; the stream keeps its one-decimal format.
      minute.str("");
      minute << e.minute;
      // Whatever is not a chef, a waiter or the tutorial's end falls through to the unlocks
      // column, so a new kind of event would show up there.
      if (e.what == "chef") ++chefs;
      else if (e.what == "waiter") ++waiters;
      else if (e.what == "tutorial end") tutorial = minute.str();
      else unlocks += (unlocks.empty() ? "" : ", ") + e.what + " " + minute.str();
    }
    md << "| " << run.name << " | " << chefs << " | " << waiters << " | " << (unlocks.empty() ? "-" : unlocks)
       << " | " << tutorial << " | " << LongestWait(run) << " |\n";
  }
}

}  // namespace

std::string EconomySummary(const std::vector<EconomyRun>& runs) {
  std::ostringstream md;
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
    // A run without rows shows a default row, and the divisor n below is at least 1, so its
    // averages come out as 0 instead of dividing by zero.
    const EconomyRow last = run.rows.empty() ? EconomyRow{} : run.rows.back();
    const double n = std::max<double>(1.0, static_cast<double>(run.rows.size()));
    // Income is the sum over the rows divided by the last minute: 10, 20 and 30 over three minutes
    // give 20.0. Idle shares are fractions averaged per row, so 0.2 and 0.4 print as 30.0%.
    md << "| " << run.name << " | " << last.minute << " | " << last.money << " | " << last.gems
       << " | " << (last.minute > 0 ? income / last.minute : 0.0) << " | " << paid << " | " << away
       << " | " << 100 * chefIdle / n << "% | " << 100 * waiterIdle / n << "% | "
       << Levels(last.chefLevels) << " | " << Levels(last.waiterLevels) << " |\n";
  }
  if (std::any_of(runs.begin(), runs.end(), [](const EconomyRun& r) { return r.hasEvents; }))
    EventsSummary(md, runs);
  md << "\nStaff columns: level x count at the end. Plots: money.svg, income.svg, idle.svg.\n";
  return md.str();
}

void WriteEconomyReport(const std::filesystem::path& dir, unsigned seed,
                        const std::vector<EconomyRow>& rows, const std::vector<EconomyEvent>& events) {
  std::error_code error;
  // The error_code form does not throw for a failure of the file system, so the message below can
  // name the folder. A folder that already exists is no error.
  std::filesystem::create_directories(dir, error);
  if (error) throw std::runtime_error("cannot make the report folder " + dir.string());
  WriteFile(dir / ("run-seed-" + std::to_string(seed) + ".csv"), EconomyCsv(rows));
  WriteFile(dir / ("events-seed-" + std::to_string(seed) + ".csv"), EventsCsv(events));
  // Must follow both writes, or this run would be missing from the plots and summary, or appear
  // with old figures from the same seed.
  const std::vector<EconomyRun> runs = RunsIn(dir);
  WriteFile(dir / "money.svg", PlotSvg(Plot(runs, "Money over time", "money",
                                            [](const EconomyRow& r) { return r.money; })));
  WriteFile(dir / "income.svg", PlotSvg(Plot(runs, "Income per minute", "money per minute",
                                             [](const EconomyRow& r) { return r.income; })));
  // The idle plot holds two lines per run. The chefs' series are renamed in place, then the
  // waiters' are appended from a second plot whose titles stay empty because only its series are
  // used.
  auto idle = Plot(runs, "Idle share of staff", "idle %", [](const EconomyRow& r) { return 100 * r.chefIdle; });
  for (PlotSeries& s : idle.series) s.name += " chefs";
  const auto waiters = Plot(runs, "", "", [](const EconomyRow& r) { return 100 * r.waiterIdle; });
  for (const PlotSeries& s : waiters.series) idle.series.push_back({s.name + " waiters", s.x, s.y});
  WriteFile(dir / "idle.svg", PlotSvg(idle));
  WriteFile(dir / "summary.md", EconomySummary(runs));
}

}  // namespace app
