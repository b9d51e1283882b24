// The platform layer: the one place that talks to the operating system.
// Every other subsystem reaches the keyboard, the terminal output stream,
// files, the clock, the heap and the process through the operations declared here.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>

// ---- Start and end ----------------------------------------------------------

// Ignores SIGPIPE and SIGXFSZ, installs the interrupt, termination, stop and
// continue handlers (SIGTERM, SIGHUP, SIGQUIT, SIGUSR1, SIGUSR2, SIGVTALRM,
// SIGPROF, SIGXCPU and a SIGALRM sent by another process end the process with status 128 plus the signal's number, the
// terminal given back and unfinished outputs deleted; while the keyboard is a terminal the first of them is only noted,
// see HostTerminationSignal), puts the keyboard in raw mode for running commands when it is a terminal (with bracketed
// paste when the output is one too) and reads the test switches.
void HostInitialize();
// At the prompt the interrupt character (^C) is a key that arrives in its
// place among the others; while commands run it raises the interrupt, so that
// a running command can be stopped. One mode change per switch; keys typed
// ahead are kept.
enum class HostInterruptCharacter { Key, Signal };
void HostSetInterruptCharacter(HostInterruptCharacter use);
// Leaves the screen when it is entered, puts back the terminal mode saved by
// HostInitialize and switches bracketed paste off; harmless to repeat.
void HostRestoreTerminal();
// Flushes the output stream, restores the terminal and ends the process.
[[noreturn]] void HostExit(int status);
// The termination signal noted while the keyboard is a terminal, or 0. Once
// one is noted the interrupt is pending too, so that the driver's poll and
// the key wait see it; the editor is to end through HostEndForSignal at its
// next safe point. A second termination signal ends the process at once,
// except SIGHUP after SIGHUP, which changes nothing.
int HostTerminationSignal();
// Ends as a termination signal does: the terminal given back, the files
// marked unfinished deleted, the output stream's buffer dropped, status 128
// plus the signal's number.
[[noreturn]] void HostEndForSignal(int signalNumber);
// Writes to standard error at once, after the bytes that HostWriteToErrors
// holds; the result is ignored.
void HostWriteError(const char* text, std::size_t length);

// ---- Keyboard ---------------------------------------------------------------

constexpr int HostEndOfInput = -2;
constexpr int HostTerminated = -3;  // a termination signal was noted (HostTerminationSignal)
constexpr int HostReadFailed = -4;  // the read of the keyboard failed

bool HostKeyboardIsTerminal();
// Waits for the next key: 0..255, HostEndOfInput when the keyboard has no
// more bytes, HostReadFailed when reading it fails, or HostTerminated. A piped NUL
// is dropped. On a terminal the erase character arrives as 8 (and, when it is 8
// or 127, the other of the two as 127), the Delete key as the pair 0, 83 and other function-key
// sequences (where a key press begins) as 0 and another scan code, unless
// passSequences is true, in which case their bytes arrive as typed; pasted
// bytes arrive as pasted. An interrupt (^C) arrives as 3.
int HostReadKey(bool passSequences);
// True when the key HostReadKey returned last came from inside a bracketed
// paste: it is text, never an editing key or an interrupt.
bool HostKeyIsPasted();
// True when the key HostReadKey returned last is an ESC that introduces a
// sequence (passSequences): the rest of a whole function-key sequence
// followed it at once, at a terminal or from a pipe.
bool HostKeyBeginsSequence();
// True when the user's locale has the character set UTF-8.
bool HostCharsetIsUtf8();
// The columns a character takes at the terminal: 0 for a combining mark, 2
// for a wide one, 1 for one it cannot tell.
int HostCharacterWidth(char32_t character);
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
// Writes out the buffer; false when the stream has failed.
bool HostFlush();
// The cursor column counted from 1: bytes written since the last CR or LF, plus one.
int HostCursorColumn();
// The width of the terminal that standard output is, asked anew each time (a
// window may change size); 80 when the output is no terminal or gives none.
std::size_t HostTerminalColumns();
// True when standard output is a terminal, false for a pipe or a file.
bool HostOutputIsTerminal();
// The same for standard error, where the editor's own words go while
// standard output carries an output file.
bool HostErrorsAreTerminal();
// Buffered write to standard error, through a stream of its own beside the
// one of HostWrite (HostFlush writes out both); the column counts its bytes.
std::size_t HostWriteToErrors(const void* bytes, std::size_t count);
// HostWrite for what a type-out command types: the text of HostWrite that
// still waits in the buffer when a file opens on standard output moves to
// standard error, unless such text is among it.
std::size_t HostWriteTypeout(const void* bytes, std::size_t count);
void HostMoveCursorUp();
void HostMoveCursorToColumn(int column);
// The bell, written to the console directly (standard error), after what
// HostWriteToErrors holds.
void HostRingBell();

// ---- Screen: the window above the dialogue ----------------------------------

// Reads the description of the terminal named by TERM (once); true when
// standard input and standard output are terminals and the description can
// place the cursor and set a scrolling region.
bool HostScreenPossible();
// The terminal's size now, in rows and columns (read again after a resize).
int HostScreenRows();
int HostScreenColumns();
// True once for each resize and each continue after a suspend since the last
// ask. A continue while the screen is entered enters it again before the
// editor runs on; the caller then sets its scrolling region and redraws.
bool HostScreenResized();
bool HostScreenContinued();
// Called while HostReadKey waits, outside any signal handler, when a resize
// or a continue has come since the last call, so that the screen can be
// drawn again before the next key; nullptr, the start, calls nothing.
void HostSetScreenChangeHandler(void (*handler)());
// Entering switches to the alternate screen where the description has one,
// cleared. Leaving puts the scrolling region back to the whole screen, leaves
// the alternate screen (or, without one, clears the rows the window used),
// resets the attributes and puts the cursor on the last row, so the shell's
// screen comes back as it was; it does nothing when not entered. While
// entered, the host leaves by itself on every way out: the exit, a
// termination signal, a started program and a suspend (entered again on the
// continue).
void HostScreenEnter();
void HostScreenLeave();
bool HostScreenEntered();
// Drawing, through the same buffer as HostWrite (so the order with typeout is
// kept) but not counted in HostCursorColumn. Rows and columns count from 0.
void HostScreenScrollRegion(int top, int bottom);  // bottom inclusive
void HostScreenMoveCursor(int row, int column);
void HostScreenClearToLineEnd();
void HostScreenReverse(bool on);
// Keeps the dialogue's cursor while the window is drawn, and puts it back:
// where the terminal keeps no cursor, on the last row in the column the
// dialogue's output reached.
void HostScreenSaveCursor();
void HostScreenRestoreCursor();
void HostScreenWrite(const void* bytes, std::size_t count);
// Clears the rows from `top` to the last and types the dialogue's last lines
// again so that they end on the last row, where the dialogue's cursor is
// left: for a screen laid out again, whose terminal may have moved or lost
// what the dialogue showed.
void HostScreenRetypeDialogue(int top);
// Standout for the echo of a typed ESC: true when standard output is a
// terminal whose description has a standout or bold mode, window or not.
bool HostTerminalHasStandout();
void HostTerminalStandout(bool on);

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
  unsigned Mode;  // the permission bits (07777)
  int64_t Owner;
  int64_t Group;
  uint64_t LinkCount;
  bool Regular;  // an ordinary file, not a device, FIFO or directory
  HostFileTimes Times;
  bool Fifo;
  bool BlockDevice;  // a disk or a part of one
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
enum class HostOwnFile { Opened, Missing, Link, NotOrdinary, NotOwn, OthersMayWrite, Failed };
// Opens for reading without waiting (a FIFO is not waited on) and without
// following a symbolic link, and keeps the file open only when it is an
// ordinary file that belongs to the user and that neither its group nor
// others may write; `file` is nullptr otherwise.
HostOwnFile HostOpenOwnFile(const char* name, HostFile*& file);
// The same for an ordinary file of any owner, whoever may write it
// (NotOwn and OthersMayWrite are never the answer).
HostOwnFile HostOpenOrdinaryFile(const char* name, HostFile*& file);
// Writes the absolute name of the current directory to `directory`
// (HostNameSize bytes); -1 on failure.
int HostCurrentDirectory(char* directory);
// Makes every directory of the path that does not exist yet, readable,
// writable and searchable by the user alone; -1 when one cannot be made or
// a part of the path is no directory.
int HostMakePrivateDirectories(const char* path);
// Creates the file, or truncates it in place, for writing; a file it has to
// make is the owner's alone (0600), as it may be given old text.
HostFile* HostCreateForWriting(const char* name);
// Standard input to read as a file, or standard output to write as one,
// through a descriptor of its own (closing it leaves the stream open for the
// terminal output). While any file on standard output is open, the bytes of
// the terminal output and of the file reach it in the order they were written.
HostFile* HostOpenStandardInput();
HostFile* HostOpenStandardOutput();
// True once a file has been opened by HostOpenStandardOutput: from then on
// standard output carries the data of the run, also after the file's close.
bool HostStandardOutputIsData();
// Creates a new file of a unique name beside `target`, owner-only, readable
// and writable, and writes its name to `written` (HostNameSize bytes): the
// target's name followed by ".vinkx-<process number>-" and six characters
// for new text, "...-old-" and six characters for a copy of the old text.
enum class HostTemporary { NewText, OldText };
HostFile* HostCreateTemporary(const char* target, char* written, HostTemporary kind = HostTemporary::NewText);
// The mode a new file gets: 0666 less the umask.
unsigned HostNewFileMode();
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
// Gives back the last n bytes delivered (by HostSkipFile or
// HostReadFileInto), so that the next reads deliver them first, before the
// bytes still waiting in the buffer; 0 on success, -1 (ENOMEM) when there is
// no room to hold them.
int HostUnreadFile(HostFile* file, const unsigned char* bytes, std::size_t n);
// The bytes of the file consumed so far, less those given back.
int64_t HostFilePosition(HostFile* file);
// Buffered write; returns the bytes taken (into the buffer or the file),
// fewer when a write fails. The bytes a failed write leaves unwritten stay
// pending in the buffer, ahead of anything written later.
std::size_t HostWriteFile(HostFile* file, const void* bytes, std::size_t count);
// The bytes the file has taken so far, written out or pending.
int64_t HostTakenCount(HostFile* file);
// The pending bytes: taken, not yet written out, the last ones taken.
std::size_t HostPendingBytes(HostFile* file, const unsigned char*& bytes);
// Gives back every byte taken after the first `count`: pending ones are
// dropped, and those that reached a regular file are cut off it again. A
// file that cannot be cut back takes no more writes (-1, and every later
// write or sync fails with the same error).
int HostTakeBackWrites(HostFile* file, int64_t count);
// Writes out the buffer of a file made for writing by HostCreateTemporary and
// makes it read from its first byte: what was written can be read back.
int HostRewindFile(HostFile* file);
// 0 when `name` still leads to the open file; -1 when it does not (ENOENT
// when it leads to another file).
int HostCheckName(HostFile* file, const char* name);
// Gives the open file the extended attributes of the file `from` names
// (access-control lists among them); -1 when one could not be carried.
int HostCopyAttributes(const char* from, HostFile* file);
// Writes out the buffer, then makes the file's bytes durable.
int HostSyncFile(HostFile* file);
// Closes the file, dropping bytes not yet written out; the handle is gone
// also when the close fails.
int HostCloseFile(HostFile* file);
int HostFileStatusOf(HostFile* file, HostFileStatus& status);
// What tells one version of a file from another: the file (device and inode),
// and its size and modification time to the nanosecond.
struct HostFileIdentity {
  uint64_t Device;
  uint64_t Inode;
  int64_t Size;
  int64_t ModifySeconds;
  int64_t ModifyNanoseconds;
  bool Regular;  // only an ordinary file keeps its bytes while nobody writes it
};
int HostFileIdentityOf(HostFile* file, HostFileIdentity& identity);
// The identity of the file a name leads to (links followed).
int HostIdentityOf(const char* name, HostFileIdentity& identity);
// The status of the file a name leads to (links followed).
int HostStatus(const char* name, HostFileStatus& status);
bool HostMayWrite(const char* name);
// Writes to `resolved` (HostNameSize bytes) the file a symbolic link leads to
// (for a link that leads nowhere, the name its links lead to, one after
// another, that is no link): 1 when the name is a
// link, 0 when it is not, -1 on failure.
int HostResolveLink(const char* name, char* resolved);
// Opens the symbolic link `link` for writing as a write through it would,
// without truncating or waiting (and, when `targetExists` is false, creating
// the file it leads to, which goes again at once), and closes it, so that the
// system's own rules on following another user's link decide: 0 when the
// system let it through to the file `target` names, 1 when the link led to
// another file, -1 when the system refused.
int HostTryLinkForWriting(const char* link, const char* target, bool targetExists);
int HostSetMode(HostFile* file, unsigned mode);
int HostSetOwner(HostFile* file, int64_t owner, int64_t group);
int HostSetTimes(HostFile* file, const HostFileTimes& times);
int HostRename(const char* from, const char* to);
// Renames only while no file has the name `to`: EEXIST when one has.
int HostRenameNoReplace(const char* from, const char* to);
// Whether the file `name` could be deleted: not a directory, in a directory
// this process may change, and not another user's in a sticky directory.
bool HostMayRemove(const char* name);
int HostUnlink(const char* name);
int HostLink(const char* existing, const char* name);
// The output files not finished yet, one per output slot: a signal that ends
// the process deletes the file of every slot marked unfinished, as the exit
// path discards unfinished output. The editor marks a slot finished as it
// closes the slot's file, and a discarded file once it has deleted it.
constexpr int HostUnfinishedFileCount = 3;
void HostMarkUnfinished(int slot, const char* name);
void HostMarkFinished(int slot);
// A piece of text to be written.
struct HostPiece {
  const unsigned char* Bytes;
  std::size_t Length;
};
// Creates the file only if no file (nor symbolic link) has the name,
// readable and writable by its owner alone, writes the pieces, and makes the
// bytes and then the directory entry durable: 0 once the bytes are (the file
// stands also when its entry could not be synced), or -1 with the file gone
// again (HostErrorIsExisting tells that the name was taken).
int HostWritePrivateFile(const char* name, const HostPiece* pieces, int count);
// Hands `found` every name in the directory of `name` that is the name's
// last component followed by at least one more byte, and every temporary
// made for it whose copy of that component had to be cut: the name as
// `name` spells its directory, and the bytes after the (cut) component.
using HostNameFound = void (*)(const char* sibling, const char* suffix);
void HostFindBeside(const char* name, HostNameFound found);
// Whether a process of that number runs (also one of another user).
bool HostProcessRuns(long pid);
// Makes the directory entry of `name` durable: fsync of its directory.
int HostSyncDirectoryOf(const char* name);
// The text of the last failed file call, whether it said that the file
// or a directory of its path does not exist, whether it said that the
// file exists, and whether it was refused for want of permission.
const char* HostErrorText();
bool HostErrorIsMissing();
bool HostErrorIsExisting();
bool HostErrorIsDenied();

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
const char* HostGetEnvironment(const char* name);
// Sets the variable for the program and the programs it starts; -1 when the
// host refuses the name or the value.
int HostSetEnvironment(const char* name, const char* value);
// Removes the variable; -1 when the host refuses.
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
