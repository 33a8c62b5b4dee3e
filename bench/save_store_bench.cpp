// The save store's costs: the per-frame write of the balance, the per-frame tick, and one commit of
// a few dozen dirty keys.
//
// Instruction counts: run under callgrind, collecting only inside the function measured, and divide
// its inclusive count by its number of calls, e.g.
//   valgrind --tool=callgrind --toggle-collect='engine::SaveStore::SetFloat*'
//     ./save_store_bench --benchmark_filter='^SetFloatBalance$'
// (one command line), then callgrind_annotate --inclusive=yes --tree=caller on its output: the
// line of SetFloat's caller gives the instructions and the calls.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/save/save_store.h"

namespace {

namespace fs = std::filesystem;

// A temporary folder with a save file, removed afterwards.
class TemporarySave {
 public:
  TemporarySave() {
    std::string pattern = (fs::temp_directory_path() / "save-bench-XXXXXX").string();
    if (mkdtemp(pattern.data())) folder_ = pattern;
  }
  ~TemporarySave() {
    std::error_code error;
    fs::remove_all(folder_, error);
  }
  fs::path File() const { return folder_ / "save.db"; }

 private:
  fs::path folder_;
};

// The keys of a game under way: wallet, counters, station rosters and a board of cells.
std::vector<std::string> GameKeys() {
  std::vector<std::string> keys{"Money",       "Gem",          "TatalChef",   "TotalWaiter",
                                "FryyCount",   "BurgerrCount", "PizzaaCount", "SushiiCount",
                                "TableeCount", "Tutoll"};
  for (int cell = 0; cell < 12; ++cell) {
    keys.push_back("Cell" + std::to_string(cell) + "midSlot");
    keys.push_back("Cell" + std::to_string(cell) + "midSlotEnable");
  }
  for (const char* station :
       {"FryStation", "BurgerStation", "PizzaStation", "SushiStation", "WaiterStation"}) {
    keys.push_back(station);
  }
  return keys;  // 39 keys
}

void Fill(engine::SaveStore& store, const std::vector<std::string>& keys, int round) {
  for (const std::string& key : keys) {
    if (key == "Money" || key == "Gem")
      store.SetFloat(key, 58.0f + static_cast<float>(round));
    else if (key.ends_with("Enable"))
      store.SetBool(key, round % 2 == 0);
    else if (key.ends_with("Station"))
      store.SetIntList(key, {1 + round % 5, 2, 3});
    else
      store.SetInt(key, round);
  }
}

// The wallet's per-frame write: the balance changes (it counts up after a payment), the key is
// already dirty, so the write is a lookup and a store.
void SetFloatBalance(benchmark::State& state) {
  TemporarySave save;
  engine::SaveStore store(save.File());
  Fill(store, GameKeys(), 0);
  store.Flush();
  float money = 58.0f;
  for (auto _ : state) {
    store.SetFloat("Money", money);
    money += 0.25f;
    benchmark::ClobberMemory();
  }
  state.counters["commits"] = static_cast<double>(store.Commits() - 1);
}
BENCHMARK(SetFloatBalance);

// The same balance written again: unchanged, nothing is marked.
void SetFloatUnchanged(benchmark::State& state) {
  TemporarySave save;
  engine::SaveStore store(save.File());
  Fill(store, GameKeys(), 0);
  store.Flush();
  for (auto _ : state) {
    store.SetFloat("Money", 58.0f);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(SetFloatUnchanged);

// The runner's per-frame tick between commits.
void TickBetweenCommits(benchmark::State& state) {
  TemporarySave save;
  engine::SaveStore store(save.File());
  Fill(store, GameKeys(), 0);
  store.Tick(0.0);
  store.SetFloat("Money", 1.0f);  // dirty, but the second is not over
  double now = 0.0;
  for (auto _ : state) {
    now += 1e-9;
    store.Tick(now);
  }
  state.counters["commits"] = static_cast<double>(store.Commits());
}
BENCHMARK(TickBetweenCommits);

// One commit of the first N game keys (all 39 at most), their values changed each round.
void CommitDirtyKeys(benchmark::State& state) {
  TemporarySave save;
  engine::SaveStore store(save.File());
  std::vector<std::string> keys = GameKeys();
  keys.resize(static_cast<std::size_t>(state.range(0)));
  int round = 0;
  for (auto _ : state) {
    state.PauseTiming();
    Fill(store, keys, ++round);
    state.ResumeTiming();
    store.Flush();
  }
  state.counters["keys"] = static_cast<double>(keys.size());
}
BENCHMARK(CommitDirtyKeys)->Arg(1)->Arg(24)->Arg(39);

}  // namespace

BENCHMARK_MAIN();
