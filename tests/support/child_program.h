#pragma once
// Another program run beside the test, as another copy of the game or
// another holder of a file runs: lines written to its input, its output
// read, and it ended when the test is done with it.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

extern char** environ;

class ChildProgram {
 public:
  explicit ChildProgram(const std::vector<std::string>& args) {
    int in[2], out[2];
    if (pipe2(in, O_CLOEXEC) != 0) return;
    if (pipe2(out, O_CLOEXEC) != 0) {
      close(in[0]);
      close(in[1]);
      return;
    }
    std::vector<char*> argv;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, in[0], 0);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    if (posix_spawnp(&pid_, argv[0], &actions, nullptr, argv.data(), environ) != 0) pid_ = -1;
    posix_spawn_file_actions_destroy(&actions);
    close(in[0]);
    close(out[1]);
    input_ = in[1];
    output_ = out[0];
  }
  ~ChildProgram() {
    CloseInput();
    if (pid_ > 0 && !Finish(std::chrono::seconds(60))) Kill();
    if (output_ >= 0) close(output_);
  }
  ChildProgram(const ChildProgram&) = delete;
  ChildProgram& operator=(const ChildProgram&) = delete;

  bool Started() const { return pid_ > 0; }
  pid_t Pid() const { return pid_; }

  bool Write(const std::string& text) {
    return input_ >= 0 && write(input_, text.data(), text.size()) == static_cast<ssize_t>(text.size());
  }
  void CloseInput() {
    if (input_ >= 0) close(input_);
    input_ = -1;
  }

  // Reads until the output holds the line; false once the program has
  // closed its output without it, or after the limit.
  bool WaitForLine(const std::string& line, std::chrono::seconds limit = std::chrono::seconds(120)) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (!HasLine(line)) {
      if (std::chrono::steady_clock::now() > end || !ReadSome(end)) return false;
    }
    return true;
  }

  // Everything it wrote until it closed its output.
  const std::string& AllOutput(std::chrono::seconds limit = std::chrono::seconds(120)) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < end && ReadSome(end)) {
    }
    return output_text_;
  }

  // Its exit status once it has ended, waiting up to the limit; none when
  // it is still running then.
  std::optional<int> Finish(std::chrono::seconds limit = std::chrono::seconds(120)) {
    if (pid_ <= 0) return status_;
    const auto end = std::chrono::steady_clock::now() + limit;
    int status = 0;
    pid_t done;
    while ((done = waitpid(pid_, &status, WNOHANG)) == 0) {
      if (std::chrono::steady_clock::now() > end) return std::nullopt;
      usleep(5000);
    }
    Ended(done, status);
    return status_;
  }

  // Seen ended, it is reaped here and its exit kept for Finish: its pid may
  // soon be another process's, which Kill must never signal.
  bool Running() {
    if (pid_ <= 0) return false;
    int status = 0;
    const pid_t done = waitpid(pid_, &status, WNOHANG);
    if (done == 0) return true;
    Ended(done, status);
    return false;
  }

  // kill -9, and waits for it.
  void Kill() {
    if (pid_ <= 0) return;
    kill(pid_, SIGKILL);
    int status = 0;
    waitpid(pid_, &status, 0);
    pid_ = -1;
    status_ = 128 + SIGKILL;
  }

 private:
  void Ended(pid_t done, int status) {
    pid_ = -1;
    if (done > 0) status_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  }
  bool HasLine(const std::string& line) const {
    return output_text_.compare(0, line.size() + 1, line + "\n") == 0 ||
           output_text_.find("\n" + line + "\n") != std::string::npos;
  }
  bool ReadSome(std::chrono::steady_clock::time_point end) {
    if (output_ < 0) return false;
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now());
    pollfd p{output_, POLLIN, 0};
    if (poll(&p, 1, static_cast<int>(std::max<int64_t>(left.count(), 0))) <= 0) return false;
    char buffer[4096];
    const ssize_t n = read(output_, buffer, sizeof buffer);
    if (n <= 0) {
      close(output_);
      output_ = -1;
      return false;
    }
    output_text_.append(buffer, static_cast<size_t>(n));
    return true;
  }

  pid_t pid_ = -1;
  int input_ = -1, output_ = -1;
  std::string output_text_;
  std::optional<int> status_;
};
