// The economy report: its plots' axes, its tables read back as written, and a headless run of the
// demo writing a report that two runs share.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/report/economy_report.h"
#include "app/report/svg_plot.h"
#include "support/game_process.h"
#include "support/temp_folder.h"

namespace {

// The search moves on by one character, so overlapping matches count too: "aa" occurs twice in
// "aaa".
std::size_t Occurrences(const std::string& text, const std::string& what) {
  std::size_t n = 0;
  for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

// A file that can't be opened gives an empty string, so a missing report shows up in the checks on
// its content rather than here.
std::string Read(const std::filesystem::path& path) {
  std::ifstream in(path);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

TEST(SvgPlot, TicksAreRoundAndCoverTheRange) {
  struct Case {
    double low, high;
    int count;
    std::vector<double> ticks;
  };
  // The count is a target, not a promise: 0 to 7 with 6 asked for gives five ticks, in steps of 2.
  // The ends move outwards to whole steps, so -3 to 12 becomes -5 to 15, and an empty range such
  // as 5 to 5 is widened to 5 to 6.
  for (const Case& c :
       {Case{0, 60, 6, {0, 10, 20, 30, 40, 50, 60}}, Case{0, 7, 6, {0, 2, 4, 6, 8}},
        Case{-3, 12, 4, {-5, 0, 5, 10, 15}}, Case{0, 0.35, 6, {0, 0.1, 0.2, 0.3, 0.4}},
        Case{5, 5, 6, {5, 5.2, 5.4, 5.6, 5.8, 6}}}) {
    const std::vector<double> ticks = app::NiceTicks(c.low, c.high, c.count);
    ASSERT_EQ(ticks.size(), c.ticks.size()) << c.low << ".." << c.high;
    // Steps such as 0.1 have no exact binary form, hence the small tolerance.
    for (std::size_t i = 0; i < ticks.size(); ++i) EXPECT_NEAR(ticks[i], c.ticks[i], 1e-9);
  }
}

TEST(SvgPlot, DrawsALineAndALegendEntryPerSeriesWithItsTextEscaped) {
  // The series differ in length, and the title and first name hold characters that SVG text can't
  // carry as they are.
  const app::LinePlot plot{"Money & gems",
                           "minutes",
                           "money",
                           {{"seed <1>", {0, 1, 2}, {0, 10, 5}}, {"seed 2", {0, 1}, {3, 4}}}};
  const std::string svg = app::PlotSvg(plot);
  EXPECT_EQ(Occurrences(svg, "<polyline"), 2u);
  EXPECT_NE(svg.find("Money &amp; gems"), std::string::npos);
  EXPECT_NE(svg.find("seed &lt;1&gt;"), std::string::npos);
  // Finding the escaped name isn't enough: the raw one must not appear anywhere else, such as in
  // the legend.
  EXPECT_EQ(svg.find("seed <1>"), std::string::npos);
}

TEST(EconomyCsv, RowsReadBackAsWrittenAndABadLineIsNamed) {
  app::EconomyRow row;
  row.minute = 1;
  row.money = 1234.5;
  row.gems = 21;
  row.income = 600;
  row.paid = 9;
  row.chefIdle = 0.25;
  row.tablesFull = 0.5;
  row.chefLevels = {{1, 2}, {3, 1}};
  row.waiterLevels = {{2, 1}};
  // The row is written twice and the second copy checked, which also shows that the reader keeps
  // its place after a full line. The fractions used, such as 1234.5 and 0.25, are exact in binary,
  // so they can be compared for equality.
  const auto back = app::ReadEconomyCsv(app::EconomyCsv({row, row}));
  ASSERT_EQ(back.size(), 2u);
  EXPECT_EQ(back[1].money, 1234.5);
  EXPECT_EQ(back[1].paid, 9);
  EXPECT_EQ(back[1].chefLevels, row.chefLevels);
  EXPECT_EQ(back[1].waiterLevels, row.waiterLevels);
  EXPECT_EQ(back[1].tablesFull, 0.5);

  std::string bad = app::EconomyCsv({row});
  bad += "2,oops\n";
  try {
    app::ReadEconomyCsv(bad);
    FAIL() << "a short line was read";
  } catch (const std::runtime_error& e) {
    EXPECT_NE(std::string(e.what()).find("line 3"), std::string::npos) << e.what();
  }
  EXPECT_THROW(app::ReadEconomyCsv("not,a,table\n"), std::runtime_error);
}

TEST(EconomyReport, TwoHeadlessRunsOfTheDemoShareOneReport) {
  const test::TempFolder folder;
  const std::filesystem::path report = folder / "report";
  // Each seed has its own save, so the second run doesn't carry on from the first one's progress;
  // only the report folder is shared.
  for (const char* seed : {"3", "4"}) {
    test::GameProcess game(
        folder.path(),
        {"--headless", "--json", "--seconds", "150", "--seed", seed, "--scene",
         CONTENT_DIR "/scenes/restaurant_demo.json", "--save",
         (folder / (std::string(seed) + ".db")).string(), "--report", report.string()});
    ASSERT_EQ(game.ExitCode(), 0) << game.output();
  }
  const auto rows = app::ReadEconomyCsv(Read(report / "run-seed-3.csv"));
  // 150 seconds are 2.5 minutes, so the rows end at minutes 1, 2 and 2.5.
  ASSERT_EQ(rows.size(), 3u) << "two whole minutes and the last half";
  EXPECT_NEAR(rows.back().minute, 2.5, 1e-6);
  double income = 0;
  for (const auto& row : rows) income += row.income;
  EXPECT_GT(income, 0);
  EXPECT_EQ(rows.back().chefLevels,
            (std::map<int, int>{{1, 1}, {2, 1}, {3, 2}, {4, 2}, {5, 1}, {6, 1}}));
  // One money line per seed shows that the second run joined the first in the report instead of
  // replacing it. The idle plot has two lines for each run.
  EXPECT_EQ(Occurrences(Read(report / "money.svg"), "<polyline"), 2u);
  EXPECT_EQ(Occurrences(Read(report / "idle.svg"), "<polyline"), 4u);
  const std::string summary = Read(report / "summary.md");
  EXPECT_NE(summary.find("| seed 3 |"), std::string::npos) << summary;
  EXPECT_NE(summary.find("| seed 4 |"), std::string::npos) << summary;
}

// Ten minutes at 100 a minute, a table, ten at 200: the summary gives the five minutes on each
// side of the unlock, and names the waiters, busy nine tenths of the time, as the bottleneck.
TEST(EconomySummary, GivesIncomeAroundEachUnlockAndTheBottleneck) {
  // The table at 10.0 falls between rows 10 and 11, because a row's minute marks the end of its
  // span. The five minutes before are rows 6 to 10 and the five after are rows 11 to 15.
  app::EconomyRun run{"seed 9", {}, {{3.5, "chef"}, {10.0, "table"}}, true};
  for (int minute = 1; minute <= 20; ++minute) {
    app::EconomyRow row;
    row.minute = minute;
    row.income = minute <= 10 ? 100 : 200;
    row.paid = minute <= 10 ? 2 : 3;
    row.chefIdle = 0.5;
    row.waiterIdle = 0.1;
    row.tablesFull = 0.9;
    row.chefLevels = {{1, 2}};
    row.waiterLevels = {{1, 1}};
    run.rows.push_back(row);
  }
  const std::string summary = app::EconomySummary({run});
  // After the minute come income before and after, its change, and paid before and after: from 100
  // to 200 is a rise of 100%, and paid goes from 2 to 3.
  EXPECT_NE(summary.find("| seed 9 | table | 10.0 | 100 | 200 | 100% | 2.0 | 3.0 |"),
            std::string::npos)
      << summary;
  EXPECT_EQ(summary.find("| seed 9 | chef |"), std::string::npos) << "purchases are no unlocks";
  // Idle shares are turned into busy ones: 1 - 0.5 gives 50.0% for the chefs and 1 - 0.1 gives
  // 90.0% for the waiters. Tables are full 90.0% of the time as well, so this also fixes that the
  // waiters are named on a tie.
  EXPECT_NE(summary.find("| 50.0% | 90.0% | 90.0% | waiters |"), std::string::npos) << summary;
}

TEST(EconomyEvents, ReadBackAsWrittenAndABadLineIsNamed) {
  const std::vector<app::EconomyEvent> events = {
      {0.25, "chef"}, {1.5, "Burger Station"}, {3, "tutorial end"}};
  const auto back = app::ReadEventsCsv(app::EventsCsv(events));
  ASSERT_EQ(back.size(), events.size());
  for (std::size_t i = 0; i < events.size(); ++i) {
    EXPECT_DOUBLE_EQ(back[i].minute, events[i].minute);
    EXPECT_EQ(back[i].what, events[i].what);
  }
  try {
    app::ReadEventsCsv("minute,event\n1,chef\nsoon\n");
    ADD_FAILURE() << "a line without a minute and an event was read";
  } catch (const std::runtime_error& e) {
    EXPECT_NE(std::string(e.what()).find("line 3"), std::string::npos) << e.what();
  }
}

// The robot's first minutes on the shipped restaurant: its purchases and unlocks are in the
// run's events, and the summary sums them up.
TEST(EconomyReport, AnAutoplayRunListsItsPurchasesAndUnlocks) {
  const test::TempFolder folder;
  const std::filesystem::path report = folder / "report";
  test::GameProcess game(
      folder.path(), {"--headless", "--json", "--seconds", "120", "--seed", "2", "--scene",
                      CONTENT_DIR "/scenes/restaurant.json", "--save",
                      (folder / "save.db").string(), "--autoplay", "--report", report.string()});
  ASSERT_EQ(game.ExitCode(), 0) << game.output();
  int chefs = 0, unlocks = 0;
  for (const auto& e : app::ReadEventsCsv(Read(report / "events-seed-2.csv"))) {
    EXPECT_GE(e.minute, 0.0);
    // Event times are in minutes, so the run's 120 seconds set the upper bound of 2.
    EXPECT_LE(e.minute, 2.0);
    // Each comparison adds 1 when it holds and 0 otherwise. Events that match none of the names
    // are left out of both counts.
    chefs += e.what == "chef";
    unlocks += e.what == "table" || e.what == "Fry Station";
  }
  EXPECT_GT(chefs, 1);
  EXPECT_GE(unlocks, 2) << "the tutorial's fry station and table";
  const std::string summary = Read(report / "summary.md");
  // The count taken from the events file must equal the first figure in the seed's summary row, so
  // the two files have to agree.
  EXPECT_NE(summary.find("| seed 2 | " + std::to_string(chefs) + " |"), std::string::npos)
      << summary;
  // The text stops after "0." so that any time within the first minute matches, without tying the
  // test to an exact moment.
  EXPECT_NE(summary.find("Fry Station 0."), std::string::npos) << summary;
}

TEST(EconomyReport, NeedsAHeadlessRunOfAFixedLength) {
  const test::TempFolder folder;
  // A fixed length is given, so the missing --headless is what the run is refused for.
  test::GameProcess game(folder.path(), {"--report", (folder / "r").string(), "--seconds", "5"});
  EXPECT_EQ(game.ExitCode(), 2);
  EXPECT_NE(game.output().find("--report needs --headless"), std::string::npos) << game.output();
}

}  // namespace
