// Runs the game binary as a child process and captures what it prints.
#pragma once

#include <array>
#include <cstdio>
#include <string>
#include <sys/wait.h>

namespace test {

struct ProcessResult {
  int exitCode = -1;
  std::string output;  // standard output and standard error together
};

inline ProcessResult RunGame(const std::string& arguments) {
  ProcessResult result;
  // Analytics off: a test run must not write into the user's data folder.
  const std::string command =
      "RESTAURANT_ANALYTICS=off " + std::string(GAME_BINARY) + " " + arguments + " 2>&1";
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return result;
  std::array<char, 4096> buffer{};
  while (std::fgets(buffer.data(), static_cast<int>(buffer.size()), pipe)) result.output += buffer.data();
  const int status = pclose(pipe);
  result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return result;
}

}  // namespace test
