// What the host layer's own files share with each other; nothing outside
// src/host includes this header.
#pragma once

#include <csignal>
#include <cstddef>

// The byte the terminal's Backspace key sends (its erase character), or -1
// when the keyboard is not a terminal or has no erase character.
int TerminalEraseCharacter();
// Reads the allocation-failure and text-limit test switches from the environment.
void ReadAllocationSwitch();
// Leaves a program about to replace the process the signal dispositions the
// editor found (SIGPIPE) and no timer of the editor's running.
void PrepareSignalsForProgram();
// Reads the keys typed ahead that are already waiting; true when a ^C is
// among them, outside a paste.
bool CtrlCTypedAhead();
// Removes the first such ^C from the keys typed ahead.
void TakeTypedAheadCtrlC();

// The host file calls that the test switch can make fail; a failed glob is
// one that found no memory, a failed access a file that may not be written.
enum class FileCall {
  Open,
  Read,
  Write,
  Close,
  Fsync,
  Mkstemp,
  Chmod,
  Chown,
  Link,
  Rename,
  Unlink,
  Stat,
  Glob,
  Access,
  Count
};
// Reads VINKX_FAIL_FILE_CALL: a comma-separated list of kind:n:error, each
// making the n-th call of that kind from start-up fail with that error
// (a name such as EXDEV, or a number), or KILL to kill the process just
// before that call. VINKX_COUNT_FILE_CALLS names a file that receives the
// number of calls of each kind at exit.
void ReadFileCallSwitch();
// Counts a call of this kind; true, with errno set, when the switch makes it fail.
bool FileCallFails(FileCall kind);
// Whether the output streams (of standard output, of standard error) put a
// CR before each line feed that lacks one: while the terminal's own output
// processing is switched off.
void SetReturnBeforeLineFeed(bool on, bool onErrors);
// Moves the text of HostWrite waiting for standard output to standard error,
// unless text of HostWriteTypeout waits among it: standard output is about
// to carry a file, and the editor's words typed so far go with the later ones.
void MoveOwnOutputToErrors();
// Writes out the bytes that open files on standard output hold, so that the
// terminal output written next follows them; what a failed write leaves
// waits in its file as after any failed write.
void DrainStandardOutputFiles();
// Writes to `directory` (HostNameSize bytes) the directory that `name` lies
// in: "." for a name without "/"; -1 (ENAMETOOLONG) when it cannot be formed.
int FormDirectoryName(const char* name, char* directory);
// The descriptor an open file reads or writes.
struct HostFile;
int DescriptorOf(HostFile* file);
// Adds the signals that end the process to the set.
void AddTerminationSignals(sigset_t& set);
// The longest name a directory entry takes, and what a temporary's name
// adds after its target's: a temporary of a target whose last component
// leaves no room for that has its component cut, to make the name exactly
// this long.
constexpr std::size_t LongestNameComponent = 255;
constexpr char TemporaryMark[] = ".vinkx-";
// Deletes the files marked unfinished; safe inside a signal handler.
void DeleteUnfinishedFiles();
