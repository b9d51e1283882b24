// A child process to talk to in the host tests: either a function of this
// test program run with its standard streams on pipes (fd 0 on a pipe or a
// pseudo-terminal), or the editor itself on a pseudo-terminal. Every wait
// has a deadline, so a child that hangs fails the test instead of blocking it.
#pragma once

#include "host/host.h"
#include "support/program_start.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <optional>
#include <poll.h>
#include <pty.h>
#include <string>
#include <string_view>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace host_test {

constexpr int DefaultTimeoutMs = 10000;

enum class Keyboard { Pipe, Terminal };

class ChildProcess {
 public:
  // Runs body in a child whose fd 1 and fd 2 are pipes and whose fd 0 is a
  // pipe or the slave side of a fresh pseudo-terminal; the child exits with
  // status 0 when body returns.
  ChildProcess(Keyboard keyboard, const std::function<void()>& body) {
    int out[2], err[2];
    if (pipe(out) != 0 || pipe(err) != 0 || !OpenKeyboard(keyboard)) std::abort();
    // Output that other tests of this process left in the stream goes out
    // here, so the child starts with an empty stream of its own.
    HostFlush();
    pid_ = fork();
    if (pid_ == 0) {
      dup2(childKeyboard_, STDIN_FILENO);
      dup2(out[1], STDOUT_FILENO);
      dup2(err[1], STDERR_FILENO);
      CloseAllAbove(STDERR_FILENO);
      body();
      std::_Exit(0);
    }
    close(out[1]);
    close(err[1]);
    close(childKeyboard_);
    childKeyboard_ = -1;
    output_ = out[0];
    errors_ = err[0];
    SetNonBlocking();
  }

  // Starts the program with fd 0, 1 and 2 on a pseudo-terminal that starts in
  // the given mode; the slave side stays open here, to read its mode. Under
  // job control the program runs in a process group of its own, the
  // terminal's foreground group, below a parent in the terminal's session (as
  // a shell runs it), so that it can be stopped; Pid() is that parent's.
  // The arguments follow the program's name; the environment additions are
  // set after the editor's own variables are cleared. A program named
  // without a "/" is looked up on the search path. The terminal has the
  // given size.
  ChildProcess(const char* program, const char* directory, const termios& mode, bool jobControl = false,
               const std::vector<std::string>& arguments = {},
               const std::vector<std::pair<std::string, std::string>>& environment = {},
               winsize size = {24, 80, 0, 0}) {
    if (openpty(&keyboard_, &terminal_, nullptr, &mode, &size) != 0) std::abort();
    const auto takeTerminal = [jobControl] {
      if (setsid() < 0 || ioctl(STDIN_FILENO, TIOCSCTTY, 0) != 0) std::_Exit(126);
      if (jobControl) RunAsJob();
    };
    pid_ = StartProgram({.Directory = directory,
                         .Input = terminal_,
                         .Output = terminal_,
                         .Error = terminal_,
                         .Arguments = arguments,
                         .Environment = environment,
                         .InChild = takeTerminal,
                         .Program = program});
    output_ = keyboard_;
    SetNonBlocking();
  }

  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;

  ~ChildProcess() {
    if (!status_) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
    for (int fd : {keyboard_, terminal_, errors_}) {
      if (fd >= 0) close(fd);
    }
    if (output_ >= 0 && output_ != keyboard_) close(output_);
  }

  pid_t Pid() const { return pid_; }
  // The terminal's foreground process group, or -1.
  pid_t ForegroundGroup() const { return tcgetpgrp(keyboard_); }
  // The slave side of the pseudo-terminal, or -1.
  int Terminal() const { return terminal_; }
  const std::string& Out() const { return out_; }
  const std::string& Err() const { return err_; }

  // Writes the keys, reading the child's output meanwhile so that neither
  // side can block the other; false when the deadline passed first.
  bool Type(std::string_view keys, int timeoutMs = DefaultTimeoutMs) {
    const auto deadline = Deadline(timeoutMs);
    while (!keys.empty()) {
      pollfd fds[3] = {{keyboard_, POLLOUT, 0}, {output_, POLLIN, 0}, {errors_, POLLIN, 0}};
      if (poll(fds, 3, RemainingMs(deadline)) <= 0) return false;
      ReadWhatIsThere();
      if (fds[0].revents & POLLOUT) {
        const ssize_t written = write(keyboard_, keys.data(), keys.size());
        if (written < 0 && errno != EAGAIN && errno != EINTR) return false;
        if (written > 0) keys.remove_prefix(static_cast<std::size_t>(written));
      }
    }
    return true;
  }

  // Ends the child's keyboard (a pipe): it reads end of input next.
  void CloseKeyboard() {
    close(keyboard_);
    keyboard_ = -1;
  }

  // Closes the pseudo-terminal's master side, as a closed terminal window
  // does: the terminal hangs up. What the child wrote until then has been read.
  void HangUp() {
    ReadWhatIsThere();
    close(keyboard_);
    keyboard_ = -1;
    output_ = -1;
  }

  // Gives the terminal a new size, as a resized window does: the program in
  // its foreground gets SIGWINCH.
  bool Resize(unsigned short rows, unsigned short columns) {
    const winsize size = {rows, columns, 0, 0};
    return ioctl(keyboard_, TIOCSWINSZ, &size) == 0;
  }

  // Reads what arrives within the time, if anything.
  void Receive(int timeoutMs) { WaitForData(timeoutMs); }

  // Reads until the output from offset `from` on contains text.
  bool WaitForOutput(std::string_view text, std::size_t from = 0, int timeoutMs = DefaultTimeoutMs) {
    const auto deadline = Deadline(timeoutMs);
    while (out_.find(text, from) == std::string::npos) {
      if (RemainingMs(deadline) == 0) return false;
      WaitForData(RemainingMs(deadline));
    }
    return true;
  }

  // The wait status once the child has ended, with all its output read; none
  // when the deadline passed first.
  std::optional<int> WaitForExit(int timeoutMs = DefaultTimeoutMs) {
    const auto deadline = Deadline(timeoutMs);
    while (!status_) {
      int status = 0;
      if (waitpid(pid_, &status, WNOHANG) == pid_) {
        status_ = status;
      } else if (RemainingMs(deadline) == 0) {
        return std::nullopt;
      } else {
        WaitForData(10);
      }
    }
    ReadWhatIsThere();
    return status_;
  }

 private:
  using Clock = std::chrono::steady_clock;

  static Clock::time_point Deadline(int timeoutMs) { return Clock::now() + std::chrono::milliseconds(timeoutMs); }

  static int RemainingMs(Clock::time_point deadline) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    return left > 0 ? static_cast<int>(left) : 0;
  }

  // Forks: the child goes on to start the program as the leader of the
  // terminal's foreground group; this process waits for it and ends as it did.
  static void RunAsJob() {
    signal(SIGTTOU, SIG_IGN);
    const pid_t job = fork();
    if (job == 0) {
      setpgid(0, 0);
      tcsetpgrp(STDIN_FILENO, getpid());
      signal(SIGTTOU, SIG_DFL);
      return;
    }
    setpgid(job, job);
    tcsetpgrp(STDIN_FILENO, job);
    int status = 0;
    while (waitpid(job, &status, 0) < 0 && errno == EINTR) {
    }
    if (WIFSIGNALED(status)) {
      signal(WTERMSIG(status), SIG_DFL);
      raise(WTERMSIG(status));
    }
    std::_Exit(WIFEXITED(status) ? WEXITSTATUS(status) : 125);
  }

  static void CloseAllAbove(int fd) {
    for (int other = fd + 1; other < 1024; ++other) close(other);
  }

  bool OpenKeyboard(Keyboard keyboard) {
    if (keyboard == Keyboard::Terminal) return openpty(&keyboard_, &childKeyboard_, nullptr, nullptr, nullptr) == 0;
    int in[2];
    if (pipe(in) != 0) return false;
    childKeyboard_ = in[0];
    keyboard_ = in[1];
    return true;
  }

  void SetNonBlocking() {
    for (int fd : {keyboard_, output_, errors_}) {
      if (fd >= 0) fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK);
    }
  }

  void WaitForData(int timeoutMs) {
    pollfd fds[2] = {{output_, POLLIN, 0}, {errors_, POLLIN, 0}};
    poll(fds, 2, timeoutMs);
    ReadWhatIsThere();
  }

  void ReadWhatIsThere() {
    Drain(output_, out_);
    Drain(errors_, err_);
  }

  static void Drain(int fd, std::string& into) {
    char chunk[4096];
    ssize_t got = 0;
    while (fd >= 0 && (got = read(fd, chunk, sizeof chunk)) > 0) into.append(chunk, static_cast<std::size_t>(got));
  }

  pid_t pid_ = -1;
  int keyboard_ = -1;          // the write side of the child's fd 0
  int childKeyboard_ = -1;     // the child's side of its fd 0 until the fork
  int terminal_ = -1;          // the pseudo-terminal's slave side, kept open here
  int output_ = -1;            // the read side of the child's fd 1
  int errors_ = -1;            // the read side of the child's fd 2, or -1
  std::string out_;            // everything read from fd 1
  std::string err_;            // everything read from fd 2
  std::optional<int> status_;  // the wait status once the child has ended
};

// Waits until the process is stopped, as its entry in /proc tells.
inline bool WaitUntilStopped(pid_t pid, int timeoutMs = DefaultTimeoutMs) {
  const std::string statPath = "/proc/" + std::to_string(pid) + "/stat";
  for (int waited = 0; waited < timeoutMs; waited += 10) {
    char stat[512] = {};
    const int fd = open(statPath.c_str(), O_RDONLY);
    const ssize_t got = fd >= 0 ? read(fd, stat, sizeof stat - 1) : -1;
    if (fd >= 0) close(fd);
    const char* nameEnd = got > 0 ? std::strrchr(stat, ')') : nullptr;
    if (nameEnd != nullptr && nameEnd[1] == ' ' && nameEnd[2] == 'T') return true;
    usleep(10000);
  }
  return false;
}

inline bool ExitedWith(const std::optional<int>& status, int code) {
  return status && WIFEXITED(*status) && WEXITSTATUS(*status) == code;
}

}  // namespace host_test
