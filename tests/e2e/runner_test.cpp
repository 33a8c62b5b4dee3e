#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "app/run_game.h"

namespace {

// Analytics off: a test run must not write into the user's data folder.
test::GameRun RunGame(const std::string& arguments) {
  return test::RunGameWith("RESTAURANT_ANALYTICS=off", arguments);
}

std::string SavePath() { return "--save " + std::string(testing::TempDir()) + "runner_test.db"; }

// The summary is the last line of the output.
nlohmann::json LastLineJson(const std::string& output) {
  std::string text = output;
  while (!text.empty() && text.back() == '\n') text.pop_back();
  return nlohmann::json::parse(text.substr(text.rfind('\n') + 1));
}

TEST(HeadlessRunner, SixtySecondsAreThirtySixHundredFrames) {
  const auto run = RunGame("--headless --seconds 60 --json " + SavePath());
  ASSERT_EQ(run.exitCode, 0) << run.output;
  const auto summary = LastLineJson(run.output);
  EXPECT_EQ(summary["frames"], 3600);
  EXPECT_NEAR(summary["gameSeconds"].get<double>(), 60.0, 1e-3);  // 3600 steps of a float 1/60
}

TEST(HeadlessRunner, StepOptionChangesTheFrameCount) {
  const auto run = RunGame("--headless --seconds 10 --step 0.1 --json " + SavePath());
  ASSERT_EQ(run.exitCode, 0) << run.output;
  EXPECT_EQ(LastLineJson(run.output)["frames"], 100);
}

TEST(HeadlessRunner, BadOptionsGetAClearMessageAndANonZeroExit) {
  struct Case {
    const char* args;
    const char* message;
  };
  for (const Case& c : {Case{"--bogus", "unknown option '--bogus'"},
                        Case{"--headless --seconds", "--seconds needs a value"},
                        Case{"--headless --seconds -3", "--seconds needs a number"},
                        Case{"--headless --seconds ten", "not 'ten'"},
                        Case{"--headless --step 0", "--step needs a number"},
                        Case{"--headless --seed -1", "--seed needs a whole number"}}) {
    SCOPED_TRACE(c.args);
    const auto run = RunGame(c.args);
    EXPECT_NE(run.exitCode, 0);
    EXPECT_NE(run.output.find(c.message), std::string::npos) << run.output;
  }
}

TEST(HeadlessRunner, HelpListsTheOptions) {
  const auto run = RunGame("--help");
  EXPECT_EQ(run.exitCode, 0);
  for (const char* option : {"--headless", "--seconds", "--step", "--seed", "--scene", "--save", "--json"})
    EXPECT_NE(run.output.find(option), std::string::npos) << option;
}

}  // namespace

#include <csignal>
#include <filesystem>
#include <thread>
#include <unistd.h>

#include "core/save/save_store.h"

namespace {

// A run without --seconds goes on until it is told to stop; SIGINT and SIGTERM end it cleanly,
// with the save store committed.
TEST(HeadlessRunner, StopSignalsEndTheRunAndFlushTheSave) {
  for (int signal : {SIGINT, SIGTERM}) {
    SCOPED_TRACE(signal == SIGINT ? "SIGINT" : "SIGTERM");
    const std::string save = std::string(testing::TempDir()) + "signal_" + std::to_string(signal) + ".db";
    for (const char* suffix : {"", "-wal", "-shm", ".backup-1"}) std::filesystem::remove(save + suffix);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      setenv("RESTAURANT_ANALYTICS", "off", 1);
      execl(GAME_BINARY, GAME_BINARY, "--headless", "--json", "--save", save.c_str(),
            static_cast<char*>(nullptr));
      _exit(127);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(700));
    kill(child, signal);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status)) << "ended by the signal instead of by itself";
    EXPECT_EQ(WEXITSTATUS(status), 0);
    engine::SaveStore store(save);
    EXPECT_TRUE(store.HasKey("Money")) << "the wallet's balance was committed at the end";
  }
}

}  // namespace
