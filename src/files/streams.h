// File streams and page I/O: the input and output slot tables, opening,
// closing and replacing files, reading pages and lines into the end of the
// edit buffer and writing ranges of it.
#pragma once

#include <cstddef>
#include <cstdint>

#include "base/result.h"
#include "host/host.h"

constexpr int InputSlotCount = 8;   // 0 primary, 1 secondary, 2 EQ, 3..7 command files
constexpr int OutputSlotCount = 3;  // 0 primary, 1 secondary, 2 E%
static_assert(OutputSlotCount <= HostUnfinishedFileCount, "a signal finds every unfinished output");
constexpr int RegisterInputSlot = 2;
constexpr int RegisterOutputSlot = 2;
// A backup name is the target name with ".bak" added at most.
constexpr std::size_t BackupNameSize = HostNameSize + 4;

struct InputSlot {
  bool Open;
  HostFile* Stream;
  bool EndOfFile;             // a read found no more bytes
  int32_t PagesRead;          // the pages read from it since it was opened
  char Name[HostNameSize];    // the name it was opened by
  HostFileIdentity Identity;  // the version being read: no other is read on
};

struct OutputSlot {
  bool Open;
  HostFile* Stream;
  bool Backup;                      // the old file becomes name.bak on close
  bool InPlace;                     // a device or FIFO written as it is: never deleted or renamed
  bool NewFile;                     // no file had the target name at open: none is replaced
  char WrittenName[HostNameSize];   // the file the stream writes
  char TargetName[HostNameSize];    // the name it finally takes; empty when written in place
  HostFileIdentity TargetIdentity;  // the version of the target the new text replaces
  bool TargetChanged;               // another version came meanwhile: it becomes the backup
};

struct StreamState {
  InputSlot InputSlots[InputSlotCount] = {};
  OutputSlot OutputSlots[OutputSlotCount] = {};
  int CurrentInput = 0;
  int CurrentOutput = 0;
  int32_t FormFeedFlag = 0;  // -1 when the last page read ended with a form feed
  // Why the last open for writing refused an existing file, for the warning
  // that the file is only read; empty when it did not.
  char Refusal[128] = "";
};

extern StreamState Streams;

// Writes to a file stream; returns the number of bytes taken.
std::size_t Zfwrite(const void* bytes, std::size_t count, HostFile* stream);
// SYS with the host's text for the last failed file call.
void ReportHostError();
// Ends the process after a failed close or delete (UCO, UCI, UCD already
// reported): the terminal is given back, nothing else is closed or deleted,
// a kept file that holds the new text is named, and changed text of the
// buffer goes to a recovery file (KeepChangedBuffer).
[[noreturn]] void EndAfterFailedClose(const char* keptName);
// A save that could not finish: SYS with the host's text and UCO.
void ReportFailedSave();
// Names the files that hold the new text and the old one (either may be
// null) after a failed save; the failure is the result.
Result NameSavedTexts(const char* newText, const char* oldText);
// Both of the above: the command fails, the editor goes on.
Result FailSave(const char* newText, const char* oldText);

// How an open for reading ended: Missing only when the file does not exist
// and the open was asked not to report it (nothing is reported then).
enum class InputOpening { Opened, Missing, Failed };

// True when the name in FileNameBuffer is "-", which names standard input
// for reading and standard output for writing (a file of that name is "./-").
bool NameIsStandardStream();
// Opens the name in FileNameBuffer for reading on the slot, closing the slot
// first. Standard input is refused (SIC) while no command file runs, since
// the command strings come from it then, and when it is the keyboard. With `defaultType` (command files) a name
// holding no period gets ".vin" appended in FileNameBuffer (STL when that
// leaves no room), and a name not found as it is is looked for after the
// prefix that VIN$LIBRARY gives.
InputOpening OpenInputFile(int slot, bool report, bool defaultType = false);
// Opens the name in FileNameBuffer for writing on the slot.
Result OpenOutputFile(int slot, bool report, bool backup);
// Why the last OpenOutputFile could not open an existing file, in words
// that finish the warning of a file opened for input only ("the file is
// read-only"); null when it failed for no such reason or did not fail.
const char* OutputRefusal();
void CloseInputFile(int slot);
// Gives the written file its final name. A failure to write out the last
// bytes is UWL and leaves the slot open, the text not written back in the
// buffer when the slot is the current output and else still pending in the
// slot's file; a later failure closes the slot, keeps the text in files it
// names and fails.
Result CloseOutputFile(int slot);
// Closes the slot and deletes the written file; the old file stays as it was.
void DiscardOutputFile(int slot);
// The backup name of a target: cut at the last period of the last path
// component and ".bak" appended; `backup` holds BackupNameSize bytes.
void FormBackupName(const char* target, char* backup);
// Gives an output slot's written file, synced and still open, the target's
// name, backing the old file up first when asked, and closes it; a failure
// keeps the text in files it names (FailSave) and fails.
Result ReplaceTarget(OutputSlot& slot);

// Reads one line of the slot's stream into destination: up to limit (at most
// 32767) bytes, ending after LF or VT or at a form feed, which sets
// FormFeedFlag and is not stored unless EZ makes it ordinary. Nothing read
// sets the slot's end-of-file flag.
int ReadStreamLine(int slot, unsigned char* destination, std::size_t limit, std::size_t& count);
// Makes room after the text for input; sets memoryFull when it cannot.
void MakeRoomForInput(bool& memoryFull);
Result ReadLine(bool& memoryFull);
// Reads a page; one that reaches the text limit ends at its last line end
// (among the bytes read) and a warning says where it was cut.
Result ReadPage();
// Reads a page as far as the buffer holds it, cut nowhere else and without
// a word: for callers that pass the page straight on.
Result FillPage();
struct TextPieceList;
// Writes the pieces of a range of the buffer (TextPieces) and then a form
// feed when formFeed is set.
// A write that fails takes back what it handed to the file and puts the
// text earlier writes left unwritten back in front of the buffer's text.
Result WritePage(int slot, const TextPieceList& pieces, bool formFeed);
// The same `copies` times; a failure takes back every copy.
Result WritePageCopies(int slot, const TextPieceList& pieces, bool formFeed, int32_t copies);
// Puts the text a failed write-out left pending in the current output's
// file back in front of the buffer's text.
void KeepUnwrittenText(int slot);
// After a sync that failed: as above when bytes are pending, else the
// written file's whole text goes back in front of the buffer and the file is
// cut back; text that cannot go back stays in the file, which is named.
void KeepTextOfFailedSync(int slot);
Result WriteStreamBytes(int slot, const unsigned char* first, std::size_t count);
// Writes the whole buffer to the current output, empties it, reads the next page.
Result AdvancePage();
// The work of EC: writes the buffer and the rest of the input, closes the files.
Result FinishFiles();
