// Runs the game binary in a shell with an environment prefix ("DISPLAY=:91", "env -u DISPLAY")
// and captures what it prints, standard error included.
#pragma once

#include <array>
#include <cstdio>
#include <string>
#include <sys/wait.h>

namespace test {

struct GameRun {
  int exitCode = -1;
  std::string output;  // standard output and standard error together
};

// Runs a shell command line; its exit code is the shell's.
inline GameRun RunShell(const std::string& command) {
  GameRun result;
  FILE* pipe = popen(("{ " + command + "; } 2>&1").c_str(), "r");
  if (!pipe) return result;
  std::array<char, 4096> buffer{};
  while (std::fgets(buffer.data(), static_cast<int>(buffer.size()), pipe)) result.output += buffer.data();
  const int status = pclose(pipe);
  result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return result;
}

inline GameRun RunGameWith(const std::string& environment, const std::string& arguments) {
  return RunShell(environment + " '" + std::string(GAME_BINARY) + "' " + arguments);
}

}  // namespace test
