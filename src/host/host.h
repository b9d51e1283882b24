// The platform layer: the one place that talks to the operating system.
// Every other subsystem reaches the keyboard, the terminal output stream,
// files, the clock, the heap and the process through the operations declared here.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>

// ---- Start and end ----------------------------------------------------------

// Ignores SIGPIPE, installs the interrupt, termination, stop and continue
// handlers (SIGTERM, SIGHUP and SIGQUIT end the process with status 128 plus
// the signal's number, the terminal given back and unfinished outputs
// deleted), puts the keyboard in raw mode for running commands when it is a
// terminal (with bracketed paste when the output is one too) and reads the
// test switches.
void HostInitialize();
// At the prompt the interrupt character (^C) is a key that arrives in its
// place among the others; while commands run it raises the interrupt, so that
// a running command can be stopped. One mode change per switch; keys typed
// ahead are kept.
enum class HostInterruptCharacter { Key, Signal };
void HostSetInterruptCharacter(HostInterruptCharacter use);
// Puts back the terminal mode saved by HostInitialize and switches bracketed
// paste off; harmless to repeat.
void HostRestoreTerminal();
// Flushes the output stream, restores the terminal and ends the process.
[[noreturn]] void HostExit(int status);

// ---- Keyboard ---------------------------------------------------------------

constexpr int HostEndOfInput = -2;

bool HostKeyboardIsTerminal();
// Waits for the next key: 0..255, or HostEndOfInput when the keyboard is a
// pipe or file that has no more bytes. On a terminal the erase character
// arrives as 8, the Delete key as the pair 0, 83 and other function-key
// sequences (where a key press begins) as 0 and another scan code, unless
// passSequences is true, in which case their bytes arrive as typed; pasted
// bytes arrive as pasted. An interrupt (^C) arrives as 3.
int HostReadKey(bool passSequences);
// True when a key can be read without waiting.
bool HostKeyWaiting();

// Set by the interrupt handler; the driver polls it after every command.
extern std::atomic<bool> HostInterruptPending;
// True, and clears the pending interrupt, when one arrived since the last call.
bool HostTakeInterrupt();

// ---- Terminal output stream -------------------------------------------------

// Buffered write to standard output; returns the number of bytes taken, less
// than count once the stream has failed.
std::size_t HostWrite(const void* bytes, std::size_t count);
// The line-output call: text and a newline, result ignored.
void HostWriteLine(const char* text);
// Writes out the buffer; false when the stream has failed.
bool HostFlush();
// The cursor column counted from 1: bytes written since the last CR or LF, plus one.
int HostCursorColumn();
void HostMoveCursorUp();
void HostMoveCursorToColumn(int column);
// The bell, written to the console directly (standard error).
void HostRingBell();

// ---- Clock ------------------------------------------------------------------

struct HostDateTime {
  int year;    // e.g. 2026
  int month;   // 1..12
  int day;     // 1..31
  int hour;    // 0..23
  int minute;  // 0..59
  int second;  // 0..59 (60 on a leap second)
};
HostDateTime HostNow();

// ---- Heap -------------------------------------------------------------------

void* AllocateBlock(std::size_t size);
// Returns the possibly moved block, or nullptr with the old block still valid.
void* ResizeBlock(void* block, std::size_t size);
void FreeBlock(void* block);
// Test switch: the n-th allocation or resize from now on fails (0 turns it off).
// The environment variable VINKX_FAIL_ALLOCATION sets it at start-up.
void HostFailAllocationAfter(long n);
// Test switch: when not 0, no text the editor builds may pass this many bytes
// (a value above the editor's own limit changes nothing). The environment
// variable VINKX_TEXT_LIMIT sets it at start-up. A variable, not a call, since
// every insertion reads it.
extern std::size_t HostTextLimit;

// ---- Files ------------------------------------------------------------------

// The longest file name the host takes, plus its terminator. Names are
// terminated strings except where a length is passed, which is where a name
// from the user first reaches the host: one holding a NUL names no file.
constexpr std::size_t HostNameSize = 4096;

// An open file with a buffer of its own, for reading or for writing.
struct HostFile;

struct HostFileTimes {
  int64_t AccessSeconds;
  int64_t AccessNanoseconds;
  int64_t ModifySeconds;
  int64_t ModifyNanoseconds;
};

struct HostFileStatus {
  unsigned Mode;          // the permission bits (07777)
  int64_t Owner;
  int64_t Group;
  uint64_t LinkCount;
  bool Regular;           // an ordinary file, not a device, FIFO or directory
  HostFileTimes Times;
};

// False, with the error EINVAL, when the name of `length` bytes holds a NUL.
bool HostNameIsUsable(const char* name, std::size_t length);
// Opens for reading; nullptr on failure. A directory is refused (EISDIR).
HostFile* HostOpenForReading(const char* name, std::size_t length);
// Opens for reading the name formed by `prefix` immediately followed by the
// name of `length` bytes; a joined name longer than the host takes is
// refused (ENAMETOOLONG) without being formed.
HostFile* HostOpenForReadingAfter(const char* prefix, const char* name, std::size_t length);
// What came of opening a file that only the user's own ordinary file may be.
enum class HostOwnFile { Opened, Missing, Link, NotOrdinary, NotOwn, Failed };
// Opens for reading without waiting (a FIFO is not waited on) and without
// following a symbolic link, and keeps the file open only when it is an
// ordinary file that belongs to the user; `file` is nullptr otherwise.
HostOwnFile HostOpenOwnFile(const char* name, HostFile*& file);
// Creates the file, or truncates it in place, for writing; a new file gets
// 0666 less the umask.
HostFile* HostCreateForWriting(const char* name);
// Creates the file for writing only if no file of that name exists (a
// symbolic link counts as one); a new file gets 0666 less the umask.
HostFile* HostCreateNew(const char* name);
// Creates a new file of a unique name in the directory of `target`, owner-only,
// and writes its name to `written` (HostNameSize bytes).
HostFile* HostCreateTemporary(const char* target, char* written);
// Reads as far as the buffer holds, refilling it when empty: sets `bytes` and
// returns how many wait there, 0 at the end, -1 on a read error.
std::ptrdiff_t HostPeekFile(HostFile* file, const unsigned char*& bytes);
// Consumes n of the bytes HostPeekFile showed.
void HostSkipFile(HostFile* file, std::size_t n);
// The bytes left to read when the host knows them (a regular file), else -1.
int64_t HostRemainingBytes(HostFile* file);
// True when the buffer holds no unread byte, so that HostReadFileInto may
// read past it.
bool HostFileBufferIsEmpty(HostFile* file);
// Reads up to n bytes of a file whose buffer is empty straight into
// destination, consuming them: returns how many came, 0 at the end, -1 on a
// read error.
std::ptrdiff_t HostReadFileInto(HostFile* file, unsigned char* destination, std::size_t n);
// Gives back the last n bytes HostReadFileInto delivered, at most 512 KB,
// into the empty buffer, so that the next reads deliver them first; 0 on
// success, -1 (EINVAL) for more.
int HostUnreadFile(HostFile* file, const unsigned char* bytes, std::size_t n);
// Buffered write; returns the bytes taken, fewer once a write has failed.
std::size_t HostWriteFile(HostFile* file, const void* bytes, std::size_t count);
// Writes out the buffer, then makes the file's bytes durable.
int HostSyncFile(HostFile* file);
// Closes the file, dropping bytes not yet written out; the handle is gone
// also when the close fails.
int HostCloseFile(HostFile* file);
int HostFileStatusOf(HostFile* file, HostFileStatus& status);
// The status of the file a name leads to (links followed).
int HostStatus(const char* name, HostFileStatus& status);
bool HostMayWrite(const char* name);
// Writes to `resolved` (HostNameSize bytes) the file a symbolic link leads to:
// 1 when the name is a link, 0 when it is not (or leads nowhere), -1 on failure.
int HostResolveLink(const char* name, char* resolved);
int HostSetMode(HostFile* file, unsigned mode);
int HostSetOwner(HostFile* file, int64_t owner, int64_t group);
int HostSetTimes(HostFile* file, const HostFileTimes& times);
int HostRename(const char* from, const char* to);
int HostUnlink(const char* name);
int HostLink(const char* existing, const char* name);
// The output files not finished yet, one per output slot: a signal that ends
// the process deletes the file of every slot marked unfinished, as the exit
// path discards unfinished output. The editor marks a slot finished as it
// closes the slot's file, and a discarded file once it has deleted it.
constexpr int HostUnfinishedFileCount = 3;
void HostMarkUnfinished(int slot, const char* name);
void HostMarkFinished(int slot);
// Makes the directory entry of `name` durable: fsync of its directory.
int HostSyncDirectoryOf(const char* name);
// The text of the last failed file call, whether it said that the file
// or a directory of its path does not exist, and whether it said that the
// file exists.
const char* HostErrorText();
bool HostErrorIsMissing();
bool HostErrorIsExisting();

// ---- Directory search -------------------------------------------------------

// Receives one name of a directory search; returns false to stop the search
// because the name cannot be kept (no memory).
using HostFileMatch = bool (*)(const char* name, std::size_t length);
// Expands the pattern (`length` bytes, terminated) with the host's wildcards and
// hands `match` every regular file it names, in the order glob sorts them, as
// glob writes the name: the pattern's directory part followed by the file's
// own name. Names that begin with "." are hidden. Names and the pattern keep
// their case; a pattern holding a NUL names nothing. Returns 0, or -1 when the
// host has no memory for the search or `match` stopped it.
int HostFindFiles(const char* pattern, std::size_t length, HostFileMatch match);

// ---- Environment --------------------------------------------------------------

// The value of an environment variable, or nullptr when it is not defined.
// POSIX shells cannot export a name holding "$", so a name VIN$X that is not
// defined is read as VIN_X.
const char* HostGetEnvironment(const char* name);
// Sets the variable for the program and the programs it starts, for a name
// VIN$X under its second spelling VIN_X too, since a shell passes on only
// names it could export; -1 when the host refuses the name or the value.
int HostSetEnvironment(const char* name, const char* value);
// Removes the variable, and for a name VIN$X its second spelling VIN_X too;
// -1 when the host refuses.
int HostRemoveEnvironment(const char* name);

// ---- Starting a program -------------------------------------------------------

// One argument of a program: `Length` bytes with a terminator after them.
struct HostArgument {
  const char* Text;
  std::size_t Length;
};
// Writes out the output stream, gives the terminal its saved mode back and
// replaces the process with the program that the first argument names (found
// on the search path), which gets all the arguments. When the program cannot
// be started (an argument holding a NUL cannot), the host's reason goes to
// standard error and the process ends with status 127 when it was not found,
// else 126.
[[noreturn]] void HostStartProgram(const HostArgument* arguments, int count);
// The same for the host's shell, which gets the text of `length` bytes
// (terminated) as one command line to split and run.
[[noreturn]] void HostStartShellCommand(const char* text, std::size_t length);
