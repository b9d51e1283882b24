// The process's relation to its terminal: the signal handlers, the raw mode of
// the keyboard while the editor runs (with the interrupt character a key at
// the prompt and a signal while commands run), bracketed paste, and the ways
// out and the stops that put the saved mode back.
#include "host/platform.h"

#include "host/host.h"
#include "host/host_internal.h"

#include <cerrno>
#include <csignal>
#include <cstddef>
#include <cstdlib>
#include <sys/time.h>
#include <termios.h>
#include <unistd.h>

std::atomic<bool> HostInterruptPending{false};
static_assert(std::atomic<bool>::is_always_lock_free, "the interrupt handler needs a lock-free flag");

namespace {

// How long commands must have run before a ^C typed ahead of them counts as
// typed while they run: a command string that ends sooner leaves it a key of
// the next prompt, as it would be when typed a moment later.
constexpr long TypedAheadDelayUs = 100000;

// Set by the timer's handler: the pending interrupt is the ^C typed ahead.
volatile std::sig_atomic_t TypedAheadIsDue = 0;
// 1 from the arming of the editor's own timer until it runs out (a cancel
// leaves it, for a signal already on its way): a timer that runs out
// without it was armed before the editor started, which arming replaces.
volatile std::sig_atomic_t TypedAheadTimerRuns = 0;

void OnTypedAheadDue(int) {
  TypedAheadTimerRuns = 0;
  TypedAheadIsDue = 1;
  HostInterruptPending.store(true, std::memory_order_relaxed);
}

void SetTypedAheadTimer(long microseconds) {
  itimerval timer = {};
  timer.it_value.tv_usec = microseconds;
  if (microseconds != 0) TypedAheadTimerRuns = 1;
  setitimer(ITIMER_REAL, &timer, nullptr);
}

void WatchTypedAheadCtrlC() {
  if (CtrlCTypedAhead()) SetTypedAheadTimer(TypedAheadDelayUs);
}

}  // namespace

bool HostTakeInterrupt() {
  if (!HostInterruptPending.load(std::memory_order_relaxed) || !HostInterruptPending.exchange(false)) return false;
  if (TypedAheadIsDue) {
    TypedAheadIsDue = 0;
    TakeTypedAheadCtrlC();
    WatchTypedAheadCtrlC();
  }
  return true;
}

namespace {

constexpr char PasteOn[] = "\x1b[?2004h";
constexpr char PasteOff[] = "\x1b[?2004l";

struct TerminalState {
  termios saved;                              // the keyboard's mode found at start-up
  termios running;                            // raw, the interrupt character raising SIGINT
  termios reading;                            // raw, the interrupt character a key
  volatile std::sig_atomic_t isRaw;           // 1 while the editor keeps the terminal raw
  volatile std::sig_atomic_t interruptIsKey;  // 1 while the prompt reads keys
  bool isTerminal;                            // fd 0 is a terminal
  bool pastes;                                // fd 1 is a terminal too: bracketed paste is used
};

TerminalState Terminal = {};

// Only calls that are safe in a signal handler from here to PutSavedModeBack.
// The sequence goes to fd 1 directly: it is no text, so it bypasses the
// output stream and its column count. A failed write changes nothing.
void WriteControl(const char* sequence, std::size_t length) {
  if (Terminal.pastes) {
    const ssize_t written = write(STDOUT_FILENO, sequence, length);
    static_cast<void>(written);
  }
}

void ApplyRawMode() {
  tcsetattr(STDIN_FILENO, TCSANOW, Terminal.interruptIsKey ? &Terminal.reading : &Terminal.running);
  WriteControl(PasteOn, sizeof PasteOn - 1);
}

void PutSavedModeBack() {
  WriteControl(PasteOff, sizeof PasteOff - 1);
  tcsetattr(STDIN_FILENO, TCSANOW, &Terminal.saved);
}

void OnInterrupt(int) { HostInterruptPending.store(true, std::memory_order_relaxed); }

// The signals that end the process through OnTermination; SIGALRM also
// does when another process sends it (OnAlarm).
constexpr int TerminationSignals[] = {SIGTERM, SIGHUP, SIGQUIT, SIGUSR1, SIGUSR2, SIGVTALRM, SIGPROF, SIGXCPU};

// The termination signal noted while the keyboard is a terminal, or 0.
volatile std::sig_atomic_t NotedTermination = 0;

void Install(int signalNumber, void (*handler)(int), int flags, const sigset_t* blocked = nullptr) {
  struct sigaction action = {};
  action.sa_handler = handler;
  action.sa_flags = flags;
  sigemptyset(&action.sa_mask);
  if (blocked != nullptr) action.sa_mask = *blocked;
  sigaction(signalNumber, &action, nullptr);
}

// Leaves as the exit path does, with async-signal-safe calls only: the saved
// mode back, the unfinished outputs deleted (the old files are untouched
// until a close), and a normal exit with status 128 plus the signal's number,
// which also keeps SIGQUIT from dumping core. Output still in the stream's
// buffer is dropped.
[[noreturn]] void EndForSignal(int signalNumber) {
  LeaveScreenForGood();
  if (Terminal.isRaw) PutSavedModeBack();
  DeleteUnfinishedFiles();
  _exit(128 + signalNumber);
}

// At a terminal the first such signal is only noted, and the interrupt flag
// raised so that the driver and the key wait look at it: the editor ends at
// its next safe point, where unsaved text can still be kept. A second one
// ends at once, unless it is the hang-up once more: a closed terminal sends
// it twice, from the shell and again from the system as the shell leaves,
// and the second must not cut short the keeping of the text. Elsewhere the
// signal ends the process at once. The other termination signals are
// blocked meanwhile.
void OnTermination(int signalNumber) {
  if (NotedTermination == SIGHUP && signalNumber == SIGHUP) return;
  if (!Terminal.isTerminal || NotedTermination != 0) EndForSignal(signalNumber);
  NotedTermination = signalNumber;
  HostInterruptPending.store(true, std::memory_order_relaxed);
}

// The typed-ahead timer raises SIGALRM; one that another process sends, or
// a timer armed before the editor started, ends the editor as the other
// termination signals do.
void OnAlarm(int signalNumber, siginfo_t* info, void*) {
  const bool sent = info != nullptr && (info->si_code == SI_USER || info->si_code == SI_QUEUE);
  if (sent || TypedAheadTimerRuns == 0) {
    OnTermination(signalNumber);
  } else {
    OnTypedAheadDue(signalNumber);
  }
}

// A stop asked for by another process: the terminal gets its saved mode, and
// the shell's screen back, while the editor is stopped. The stop itself is
// the default action, taken once the handler is out of the way; the raw mode
// and the screen come back when the process continues, or at once where the
// system refuses to stop it.
void OnSuspend(int) {
  const int savedErrno = errno;
  LeaveScreenAtOnce();
  if (Terminal.isRaw) PutSavedModeBack();
  Install(SIGTSTP, SIG_DFL, 0);
  sigset_t suspend;
  sigemptyset(&suspend);
  sigaddset(&suspend, SIGTSTP);
  raise(SIGTSTP);
  sigprocmask(SIG_UNBLOCK, &suspend, nullptr);
  Install(SIGTSTP, OnSuspend, SA_RESTART);
  if (Terminal.isRaw) ApplyRawMode();
  EnterScreenAgain();
  errno = savedErrno;
}

// Whoever continued the process may have changed the terminal's mode, and
// what the screen shows.
void OnContinue(int) {
  const int savedErrno = errno;
  if (Terminal.isRaw) ApplyRawMode();
  NoteScreenContinued();
  errno = savedErrno;
}

void OnResize(int) { NoteScreenResized(); }

// A signal that the parent chose to ignore stays ignored.
void InstallUnlessIgnored(int signalNumber, void (*handler)(int), int flags, const sigset_t* blocked = nullptr) {
  struct sigaction previous = {};
  sigaction(signalNumber, nullptr, &previous);
  if (previous.sa_handler != SIG_IGN) {
    Install(signalNumber, handler, flags, blocked);
  }
}

void InstallTerminationHandlers() {
  sigset_t blocked;
  sigemptyset(&blocked);
  for (int signalNumber : TerminationSignals) sigaddset(&blocked, signalNumber);
  for (int signalNumber : {SIGINT, SIGTSTP, SIGCONT, SIGALRM}) sigaddset(&blocked, signalNumber);
  for (int signalNumber : TerminationSignals) InstallUnlessIgnored(signalNumber, OnTermination, SA_RESTART, &blocked);
  struct sigaction previous = {};
  sigaction(SIGALRM, nullptr, &previous);
  if (Terminal.isTerminal || previous.sa_handler != SIG_IGN) {
    struct sigaction alarm = {};
    alarm.sa_sigaction = OnAlarm;
    alarm.sa_flags = SA_SIGINFO | SA_RESTART;
    alarm.sa_mask = blocked;
    sigaction(SIGALRM, &alarm, nullptr);
  }
}

// What SIGPIPE and SIGXFSZ did before the editor ignored them.
struct sigaction FoundPipeAction = {};
struct sigaction FoundFileSizeAction = {};

// A file grown past the process's size limit makes the write fail instead
// of ending the editor.
void InstallHandlers() {
  sigaction(SIGPIPE, nullptr, &FoundPipeAction);
  Install(SIGPIPE, SIG_IGN, 0);
  sigaction(SIGXFSZ, nullptr, &FoundFileSizeAction);
  Install(SIGXFSZ, SIG_IGN, 0);
  // Without SA_RESTART, so that a key read blocked in the kernel returns.
  Install(SIGINT, OnInterrupt, 0);
  InstallTerminationHandlers();
  if (Terminal.isTerminal) {
    InstallUnlessIgnored(SIGTSTP, OnSuspend, SA_RESTART);
    Install(SIGCONT, OnContinue, SA_RESTART);
    Install(SIGWINCH, OnResize, SA_RESTART);
  }
  sigset_t ours;
  sigemptyset(&ours);
  for (int signalNumber : {SIGINT, SIGTSTP, SIGCONT, SIGALRM}) sigaddset(&ours, signalNumber);
  for (int signalNumber : TerminationSignals) sigaddset(&ours, signalNumber);
  sigprocmask(SIG_UNBLOCK, &ours, nullptr);
}

// Every key reaches the editor unseen by the driver; output passes untouched.
// The interrupt character raises SIGINT only in the mode for running commands.
termios RawMode(const termios& cooked, bool interruptIsKey) {
  termios raw = cooked;
  raw.c_iflag &= ~(PARMRK | ISTRIP | INLCR | IGNCR | ICRNL | IXON | IXOFF);
  raw.c_oflag &= ~OPOST;
  raw.c_lflag &= ~(ECHO | ECHONL | ICANON | IEXTEN);
  // NOFLSH: an interrupt must not discard typed-ahead keys or pending output.
  raw.c_lflag |= ISIG | NOFLSH;
  if (interruptIsKey) raw.c_lflag &= ~ISIG;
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

// The modes are all computed before any handler that reads them is installed.
void ReadTerminal() {
  Terminal.isTerminal = tcgetattr(STDIN_FILENO, &Terminal.saved) == 0;
  Terminal.pastes = Terminal.isTerminal && isatty(STDOUT_FILENO);
  Terminal.running = RawMode(Terminal.saved, false);
  Terminal.reading = RawMode(Terminal.saved, true);
}

void EnterRawMode() {
  if (tcsetattr(STDIN_FILENO, TCSADRAIN, &Terminal.running) != 0) return;
  Terminal.isRaw = 1;
  SetReturnBeforeLineFeed(Terminal.pastes, Terminal.isTerminal && isatty(STDERR_FILENO));
  WriteControl(PasteOn, sizeof PasteOn - 1);
}

}  // namespace

void HostInitialize() {
  ReadTerminal();
  InstallHandlers();
  if (Terminal.isTerminal) {
    EnterRawMode();
  }
  ReadAllocationSwitch();
  ReadFileCallSwitch();
}

// Keys typed before the switch to running commands wait as bytes; a ^C among
// them is watched, so that it stops commands that are still running once it
// would have been typed.
void HostSetInterruptCharacter(HostInterruptCharacter use) {
  const std::sig_atomic_t isKey = use == HostInterruptCharacter::Key ? 1 : 0;
  if (Terminal.interruptIsKey == isKey || !Terminal.isRaw) return;
  Terminal.interruptIsKey = isKey;
  tcsetattr(STDIN_FILENO, TCSANOW, isKey ? &Terminal.reading : &Terminal.running);
  if (isKey) {
    SetTypedAheadTimer(0);
  } else {
    WatchTypedAheadCtrlC();
  }
}

void HostRestoreTerminal() {
  HostScreenLeave();
  if (Terminal.isRaw) {
    Terminal.isRaw = 0;
    SetReturnBeforeLineFeed(false, false);
    WriteControl(PasteOff, sizeof PasteOff - 1);
    tcsetattr(STDIN_FILENO, TCSADRAIN, &Terminal.saved);
  }
}

void PrepareSignalsForProgram() {
  SetTypedAheadTimer(0);
  sigaction(SIGPIPE, &FoundPipeAction, nullptr);
  sigaction(SIGXFSZ, &FoundFileSizeAction, nullptr);
}

int HostTerminationSignal() { return NotedTermination; }

void AddTerminationSignals(sigset_t& set) {
  for (int signalNumber : TerminationSignals) sigaddset(&set, signalNumber);
}

void HostEndForSignal(int signalNumber) { EndForSignal(signalNumber); }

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
