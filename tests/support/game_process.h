// The game program run as a child process whose files all go to a test's own folder: its save,
// its data folder and its analytics log, so that tests running side by side never share a file
// and none touches the user's real data. The test reads what the game prints as it comes, waits
// for a line to arrive, sends signals and waits for the end, each with a generous timeout so
// that a slow machine only makes a test slower, never wrong.
#pragma once

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

extern char** environ;

namespace test {

// Variables to set (a value) or to remove (nullopt) in the child's environment.
using Environment = std::map<std::string, std::optional<std::string>>;

// Waits for the game to load and to quit: long enough for a sanitizer build on a busy machine.
constexpr std::chrono::seconds kGameTimeout{300};

// Everything the game would write outside its --save file stays inside `folder`.
inline Environment GameEnvironment(const std::filesystem::path& folder) {
  return {{"HOME", folder.string()},
          {"XDG_DATA_HOME", (folder / "data").string()},
          {"RESTAURANT_SAVE", (folder / "save.db").string()},
          {"RESTAURANT_ANALYTICS", (folder / "analytics").string()}};
}

class GameProcess {
 public:
  // Starts GAME_BINARY with `arguments`, in `folder`'s environment plus `extra`.
  GameProcess(const std::filesystem::path& folder, const std::vector<std::string>& arguments,
              const Environment& extra = {}) {
    Environment environment = GameEnvironment(folder);
    for (const auto& [name, value] : extra) environment[name] = value;
    Spawn(arguments, environment);
  }
  ~GameProcess() {
    if (pid_ > 0) {
      ::kill(pid_, SIGKILL);
      ::waitpid(pid_, nullptr, 0);
    }
    CloseOutput();
  }
  GameProcess(const GameProcess&) = delete;
  GameProcess& operator=(const GameProcess&) = delete;

  bool started() const { return started_; }

  // Reads what the game prints until a line holding `text` has come; false if the output ended
  // or the time ran out first.
  bool WaitForLine(std::string_view text, std::chrono::seconds timeout = kGameTimeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    std::size_t searched = 0;
    while (true) {
      const std::size_t lineEnd = output_.rfind('\n');
      if (lineEnd != std::string::npos && lineEnd + 1 > searched) {
        if (output_.find(text, searched) < lineEnd) return true;
        searched = lineEnd + 1;
      }
      if (!ReadSome(deadline)) return false;
    }
  }

  void Signal(int signal) {
    if (pid_ > 0) ::kill(pid_, signal);
  }

  // Waits for the game to end, reading the rest of its output; the wait status, or nullopt if it
  // had not ended by the timeout (it is killed then).
  std::optional<int> Wait(std::chrono::seconds timeout = kGameTimeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (ReadSome(deadline)) {
    }
    if (pid_ <= 0) return std::nullopt;
    int status = 0;
    while (true) {
      const pid_t done = ::waitpid(pid_, &status, WNOHANG);
      if (done == pid_) break;
      if (std::chrono::steady_clock::now() >= deadline) {
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, nullptr, 0);
        pid_ = -1;
        return std::nullopt;
      }
      ::poll(nullptr, 0, 10);
    }
    pid_ = -1;
    return status;
  }

  // The exit code after a normal end; -1 when a signal ended it or it did not end in time.
  int ExitCode(std::chrono::seconds timeout = kGameTimeout) {
    const auto status = Wait(timeout);
    return status && WIFEXITED(*status) ? WEXITSTATUS(*status) : -1;
  }

  // Standard output and standard error together, in the order they came.
  const std::string& output() const { return output_; }
  // Standard output alone (the JSON summary goes there; log lines go to standard error).
  const std::string& standardOutput() const { return standardOutput_; }

 private:
  void Spawn(const std::vector<std::string>& arguments, const Environment& environment) {
    std::vector<std::string> variables;
    for (char** e = environ; *e; ++e) {
      const std::string_view entry(*e);
      if (!environment.count(std::string(entry.substr(0, entry.find('=')))))
        variables.emplace_back(entry);
    }
    for (const auto& [name, value] : environment)
      if (value) variables.push_back(name + "=" + *value);
    std::vector<char*> envp;
    for (auto& v : variables) envp.push_back(v.data());
    envp.push_back(nullptr);
    std::string program = GAME_BINARY;
    std::vector<std::string> args{program};
    args.insert(args.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);

    int out[2], err[2];
    if (::pipe2(out, O_CLOEXEC) != 0) return;
    if (::pipe2(err, O_CLOEXEC) != 0) {
      ::close(out[0]);
      ::close(out[1]);
      return;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, err[1], STDERR_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    const int failed =
        posix_spawn(&pid_, program.c_str(), &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    ::close(out[1]);
    ::close(err[1]);
    fds_[0] = out[0];
    fds_[1] = err[0];
    if (failed) {
      pid_ = -1;
      output_ = std::string("cannot start the game: ") + std::strerror(failed) + "\n";
      CloseOutput();
      return;
    }
    started_ = true;
  }

  // Reads what is ready on either pipe; false once both have ended or the deadline has passed.
  bool ReadSome(std::chrono::steady_clock::time_point deadline) {
    pollfd polls[2] = {{fds_[0], POLLIN, 0}, {fds_[1], POLLIN, 0}};
    if (fds_[0] < 0 && fds_[1] < 0) return false;
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) return false;
    if (::poll(polls, 2, static_cast<int>(left.count())) <= 0) return false;
    for (int i = 0; i < 2; ++i) {
      if (!(polls[i].revents & (POLLIN | POLLHUP | POLLERR))) continue;
      char buffer[4096];
      const ssize_t n = ::read(fds_[i], buffer, sizeof buffer);
      if (n <= 0) {
        ::close(fds_[i]);
        fds_[i] = -1;
        continue;
      }
      output_.append(buffer, static_cast<std::size_t>(n));
      if (i == 0) standardOutput_.append(buffer, static_cast<std::size_t>(n));
    }
    return true;
  }

  void CloseOutput() {
    for (int& fd : fds_) {
      if (fd >= 0) ::close(fd);
      fd = -1;
    }
  }

  pid_t pid_ = -1;
  bool started_ = false;
  int fds_[2] = {-1, -1};
  std::string output_;
  std::string standardOutput_;
};

}  // namespace test
