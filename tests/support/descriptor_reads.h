// Reading what the program writes to a pipe or a pseudo-terminal, with a
// deadline, so that a program that hangs fails its test instead of blocking it.
#pragma once

#include <poll.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <string_view>

enum class ReadStop { Found, End, Deadline };

// Appends what fd gives to `read` until `read` holds `text` (Found), fd ends
// (End) or `timeoutMs` passes (Deadline). An empty text is never found.
inline ReadStop ReadFor(int fd, std::string_view text, std::string& read, int timeoutMs) {
  using Clock = std::chrono::steady_clock;
  const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
  while (text.empty() || read.find(text) == std::string::npos) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    pollfd ready = {fd, POLLIN, 0};
    if (left <= 0 || poll(&ready, 1, static_cast<int>(left)) <= 0) return ReadStop::Deadline;
    char chunk[4096];
    const ssize_t got = ::read(fd, chunk, sizeof chunk);
    if (got <= 0) return ReadStop::End;
    read.append(chunk, static_cast<std::size_t>(got));
  }
  return ReadStop::Found;
}

// Reads until `read` holds text: false when fd ended or the deadline passed first.
inline bool ReadUntil(int fd, std::string_view text, std::string& read, int timeoutMs = 10000) {
  return ReadFor(fd, text, read, timeoutMs) == ReadStop::Found;
}

// Reads everything up to the end of fd: false when the deadline passed first.
inline bool ReadToEnd(int fd, std::string& read, int timeoutMs = 10000) {
  return ReadFor(fd, {}, read, timeoutMs) == ReadStop::End;
}
