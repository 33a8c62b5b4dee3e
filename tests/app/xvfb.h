// A private X server for tests that open a window: Xvfb on the first free display number,
// stopped again when the object goes. Tests skip when Xvfb is not installed.
#pragma once

#include <chrono>
#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace test {

inline std::string FindOnPath(const std::string& program) {
  const char* path = std::getenv("PATH");
  std::string paths = path ? path : "/usr/bin:/bin";
  std::size_t start = 0;
  while (start <= paths.size()) {
    const std::size_t end = std::min(paths.find(':', start), paths.size());
    const std::filesystem::path candidate = std::filesystem::path(paths.substr(start, end - start)) / program;
    if (access(candidate.c_str(), X_OK) == 0) return candidate.string();
    start = end + 1;
  }
  return {};
}

class Xvfb {
 public:
  // Starts the server; ok() tells whether it came up, error() why not.
  explicit Xvfb(const std::string& screen = "1080x1920x24") {
    const std::string program = FindOnPath("Xvfb");
    if (program.empty()) {
      error_ = "Xvfb is not installed";
      return;
    }
    for (int n = 90; n < 190 && pid_ <= 0; ++n) {
      const std::string lock = "/tmp/.X" + std::to_string(n) + "-lock";
      const std::string socket = "/tmp/.X11-unix/X" + std::to_string(n);
      if (std::filesystem::exists(lock) || std::filesystem::exists(socket)) continue;
      const std::string display = ":" + std::to_string(n);
      const char* argv[] = {program.c_str(), display.c_str(), "-screen", "0", screen.c_str(), "-nolisten", "tcp", nullptr};
      pid_t pid = 0;
      posix_spawn_file_actions_t actions;
      posix_spawn_file_actions_init(&actions);
      posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
      posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
      const int failed = posix_spawn(&pid, program.c_str(), &actions, nullptr, const_cast<char**>(argv), environ);
      posix_spawn_file_actions_destroy(&actions);
      if (failed) continue;
      // Up when its socket appears; gone when another server took the number first.
      const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(15);
      bool up = false, exited = false;
      while (!up && !exited && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        up = std::filesystem::exists(socket);
        int status = 0;
        exited = waitpid(pid, &status, WNOHANG) == pid;
      }
      if (up) {
        pid_ = pid;
        display_ = display;
      } else if (!exited) {
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
      }
    }
    if (pid_ <= 0) error_ = "no Xvfb display could be started";
  }
  ~Xvfb() {
    if (pid_ > 0) {
      kill(pid_, SIGTERM);
      waitpid(pid_, nullptr, 0);
    }
  }
  Xvfb(const Xvfb&) = delete;
  Xvfb& operator=(const Xvfb&) = delete;

  bool ok() const { return pid_ > 0; }
  const std::string& error() const { return error_; }
  const std::string& display() const { return display_; }  // ":91"

 private:
  pid_t pid_ = -1;
  std::string display_;
  std::string error_;
};

}  // namespace test
