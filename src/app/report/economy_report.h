// The economy report of headless runs in one folder: each run writes its minutes as
// run-seed-N.csv; the plots and the summary then cover every run the folder holds, so that runs of
// a few seeds into one folder end up side by side.
//
//   DIR/run-seed-N.csv   a row per game minute (EconomyRow)
//   DIR/money.svg, income.svg, idle.svg   one line per run
//   DIR/events-seed-N.csv  its purchases, unlocks and the tutorial's end (economy_events.h)
//   DIR/summary.md       a table of the runs, and one of their purchases and unlocks
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "app/report/economy_events.h"
#include "app/report/economy_sampler.h"

namespace app {

struct EconomyRun {
  std::string name;  // "seed 7"
  std::vector<EconomyRow> rows;
  std::vector<EconomyEvent> events;
  bool hasEvents = false;  // the run wrote its events
};

// The rows as CSV, a header line first. Staff levels are written as "level x count" pairs.
std::string EconomyCsv(const std::vector<EconomyRow>& rows);
// The rows of a CSV written by EconomyCsv; throws std::runtime_error naming the line it cannot
// read.
std::vector<EconomyRow> ReadEconomyCsv(const std::string& text);
// The summary table of runs, in Markdown.
std::string EconomySummary(const std::vector<EconomyRun>& runs);

// Writes this run's CSV into dir (made if needed), then the plots and summary of every run in it.
// Throws std::runtime_error when a file cannot be written or a run's CSV cannot be read.
void WriteEconomyReport(const std::filesystem::path& dir, unsigned seed,
                        const std::vector<EconomyRow>& rows,
                        const std::vector<EconomyEvent>& events = {});

}  // namespace app
