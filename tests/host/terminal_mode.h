// Terminal modes shared by the host tests: the usual line mode a terminal
// starts in, the raw mode the editor sets while it runs, and their checks.
#pragma once

#include <string>
#include <termios.h>
#include <unistd.h>

namespace host_test {

// The ways mode differs from the editor's raw mode, in which the interrupt
// character is a key at the prompt and a signal while commands run; empty
// when it is that mode.
inline std::string RawModeFaults(const termios& mode, bool interruptIsKey) {
  std::string faults;
  const auto expect = [&](bool holds, const char* what) {
    if (!holds) faults += std::string(what) + "; ";
  };
  expect(!(mode.c_lflag & ECHO), "echo on");
  expect(!(mode.c_lflag & ICANON), "canonical input on");
  expect(!(mode.c_lflag & IEXTEN), "extended input characters on");
  const bool signals = (mode.c_lflag & ISIG) != 0;
  expect(signals != interruptIsKey, interruptIsKey ? "interrupt character raises a signal" : "interrupt signal off");
  expect(!(mode.c_iflag & (ICRNL | INLCR | IGNCR)), "input CR/LF mapping on");
  expect(!(mode.c_iflag & (IXON | IXOFF)), "flow control on");
  expect(!(mode.c_oflag & OPOST), "output processing on");
  expect(mode.c_cc[VSUSP] == _POSIX_VDISABLE, "suspend character set");
  expect(mode.c_cc[VQUIT] == _POSIX_VDISABLE, "quit character set");
  expect(mode.c_cc[VMIN] == 1 && mode.c_cc[VTIME] == 0, "reads do not wait for one byte");
  return faults;
}

// A terminal in the usual line mode: echo, line editing, signal characters.
inline termios LineMode() {
  termios mode = {};
  mode.c_iflag = ICRNL | IXON;
  mode.c_oflag = OPOST | ONLCR;
  mode.c_cflag = CS8 | CREAD;
  mode.c_lflag = ISIG | ICANON | ECHO | ECHOE | ECHOK | IEXTEN;
  mode.c_cc[VINTR] = 3;
  mode.c_cc[VQUIT] = 28;
  mode.c_cc[VERASE] = 127;
  mode.c_cc[VKILL] = 21;
  mode.c_cc[VEOF] = 4;
  mode.c_cc[VSTART] = 17;
  mode.c_cc[VSTOP] = 19;
  mode.c_cc[VSUSP] = 26;
  mode.c_cc[VMIN] = 1;
  cfsetispeed(&mode, B38400);
  cfsetospeed(&mode, B38400);
  return mode;
}

// The fields in which two modes differ, named; empty when they are the same
// in every field: the four flag words, the line discipline, every control
// character and both speeds.
inline std::string ModeDifferences(const termios& a, const termios& b) {
  std::string differences;
  const auto compare = [&](unsigned long x, unsigned long y, const std::string& what) {
    if (x != y) differences += what + " " + std::to_string(x) + " != " + std::to_string(y) + "; ";
  };
  compare(a.c_iflag, b.c_iflag, "c_iflag");
  compare(a.c_oflag, b.c_oflag, "c_oflag");
  compare(a.c_cflag, b.c_cflag, "c_cflag");
  compare(a.c_lflag, b.c_lflag, "c_lflag");
#ifdef __linux__
  compare(a.c_line, b.c_line, "c_line");
#endif
  for (int i = 0; i < NCCS; ++i) compare(a.c_cc[i], b.c_cc[i], "c_cc[" + std::to_string(i) + "]");
  compare(cfgetispeed(&a), cfgetispeed(&b), "input speed");
  compare(cfgetospeed(&a), cfgetospeed(&b), "output speed");
  return differences;
}

inline bool SameMode(const termios& a, const termios& b) { return ModeDifferences(a, b).empty(); }

inline termios ModeOf(int fd) {
  termios mode = {};
  tcgetattr(fd, &mode);
  return mode;
}

}  // namespace host_test
