// The process's relation to its terminal: the signal handlers, the raw mode of
// the keyboard while the editor runs, and the ways out that put the saved mode
// back. The saved mode is written once, before any handler that reads it.
#include "host/platform.h"

#include "host/host.h"
#include "host/host_internal.h"

#include <csignal>
#include <cstdlib>
#include <termios.h>
#include <unistd.h>

std::atomic<bool> HostInterruptPending{false};
static_assert(std::atomic<bool>::is_always_lock_free, "the interrupt handler needs a lock-free flag");

bool HostTakeInterrupt() {
  return HostInterruptPending.load(std::memory_order_relaxed) && HostInterruptPending.exchange(false);
}

namespace {

struct TerminalState {
  termios saved;                         // the keyboard's mode found at start-up
  volatile std::sig_atomic_t haveSaved;  // 1 once saved holds a mode to put back
  bool isTerminal;                       // fd 0 is a terminal
  bool isRaw;                            // the raw mode is in force
};

TerminalState Terminal = {};

void OnInterrupt(int) { HostInterruptPending.store(true, std::memory_order_relaxed); }

// Puts the saved mode back, then lets the signal end the process as it would
// have without a handler (the handler was reset on entry and the signal is
// not blocked while it runs).
void OnTermination(int signalNumber) {
  if (Terminal.haveSaved) {
    tcsetattr(STDIN_FILENO, TCSANOW, &Terminal.saved);
  }
  raise(signalNumber);
}

void Install(int signalNumber, void (*handler)(int), int flags) {
  struct sigaction action = {};
  action.sa_handler = handler;
  action.sa_flags = flags;
  sigemptyset(&action.sa_mask);
  sigaction(signalNumber, &action, nullptr);
}

// A hang-up or termination signal that the parent chose to ignore stays ignored.
void InstallTermination(int signalNumber) {
  struct sigaction previous = {};
  sigaction(signalNumber, nullptr, &previous);
  if (previous.sa_handler != SIG_IGN) {
    Install(signalNumber, OnTermination, SA_RESETHAND | SA_NODEFER);
  }
}

void InstallHandlers() {
  Install(SIGPIPE, SIG_IGN, 0);
  // Without SA_RESTART, so that a key read blocked in the kernel returns.
  Install(SIGINT, OnInterrupt, 0);
  InstallTermination(SIGTERM);
  InstallTermination(SIGHUP);
  sigset_t ours;
  sigemptyset(&ours);
  sigaddset(&ours, SIGINT);
  sigaddset(&ours, SIGTERM);
  sigaddset(&ours, SIGHUP);
  sigprocmask(SIG_UNBLOCK, &ours, nullptr);
}

// Every key reaches the editor unseen by the driver, except the interrupt
// character, which still raises SIGINT; output passes untouched.
termios RawMode(const termios& cooked) {
  termios raw = cooked;
  raw.c_iflag &= ~(PARMRK | ISTRIP | INLCR | IGNCR | ICRNL | IXON | IXOFF);
  raw.c_oflag &= ~OPOST;
  raw.c_lflag &= ~(ECHO | ECHONL | ICANON | IEXTEN);
  // NOFLSH: an interrupt must not discard typed-ahead keys or pending output.
  raw.c_lflag |= ISIG | NOFLSH;
  raw.c_cflag &= ~(CSIZE | PARENB);
  raw.c_cflag |= CS8;
  raw.c_cc[VMIN] = 1;
  raw.c_cc[VTIME] = 0;
  raw.c_cc[VSUSP] = _POSIX_VDISABLE;
  raw.c_cc[VQUIT] = _POSIX_VDISABLE;
#ifdef VDSUSP
  raw.c_cc[VDSUSP] = _POSIX_VDISABLE;
#endif
  return raw;
}

void EnterRawMode() {
  const termios raw = RawMode(Terminal.saved);
  Terminal.isRaw = tcsetattr(STDIN_FILENO, TCSADRAIN, &raw) == 0;
}

}  // namespace

void HostInitialize() {
  Terminal.isTerminal = tcgetattr(STDIN_FILENO, &Terminal.saved) == 0;
  Terminal.haveSaved = Terminal.isTerminal ? 1 : 0;
  InstallHandlers();
  if (Terminal.isTerminal) {
    EnterRawMode();
  }
  ReadAllocationSwitch();
}

void HostRestoreTerminal() {
  if (Terminal.isRaw) {
    tcsetattr(STDIN_FILENO, TCSADRAIN, &Terminal.saved);
    Terminal.isRaw = false;
  }
}

void HostExit(int status) {
  HostFlush();
  HostRestoreTerminal();
  std::exit(status);
}

bool HostKeyboardIsTerminal() { return Terminal.isTerminal; }

int TerminalEraseCharacter() {
  if (!Terminal.isTerminal || Terminal.saved.c_cc[VERASE] == _POSIX_VDISABLE) {
    return -1;
  }
  return Terminal.saved.c_cc[VERASE];
}
