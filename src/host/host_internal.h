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

// The bytes of a way into or out of the screen, formed in advance so that a
// signal handler can write them at once.
struct ScreenBytes {
  char bytes[16384];
  std::size_t length;
};
// Formed from the terminal's description: entering switches to the
// alternate screen, cleared, where there is one; leaving is as
// HostScreenLeave describes, clearing the `windowRows` rows above the
// dialogue where there is no alternate screen.
void FormScreenEntering(ScreenBytes& into);
void FormScreenLeaving(ScreenBytes& into, int windowRows, int rows);
// The top of the scrolling region just set: the rows above it are the
// window's.
void NoteScrollRegion(int top);
// Set by the handlers of SIGWINCH and SIGCONT.
void NoteScreenResized();
void NoteScreenContinued();
// True when a resize or a continue came that the screen's change handler
// has not been called for; FollowScreenChange calls it.
bool ScreenChangeWaits();
void FollowScreenChange();
// Safe inside a signal handler: while the screen is entered, writes the
// bytes that leave it, or that enter it again after a suspend.
void LeaveScreenAtOnce();
void EnterScreenAgain();
// Leaves the screen for good from a signal handler: as LeaveScreenAtOnce,
// and then the dialogue's last words again on the shell's screen.
void LeaveScreenForGood();
// The dialogue's last words (dialogue_tail.cpp): what HostWrite typed while
// the screen was entered is kept; TypeDialogueAgain types its last `lines`
// lines again, from the first that is not empty, with write alone, each
// line ended by CR LF, and forgets it.
void KeepDialogue(const unsigned char* bytes, std::size_t count);
void ForgetDialogue();
void TypeDialogueAgain(int lines);
// As TypeDialogueAgain, through the output's buffer and without the line end
// after the last line, keeping the tail.
void RetypeDialogue(int lines);
// True when the terminal's description has an alternate screen.
bool ScreenHasAlternate();
