// What of the text the user changed is held only by the editor, the
// recovery file that keeps it when the editor has to end, and the
// announcement of the files that earlier runs left beside a file opened for
// editing.
#pragma once

#include "files/streams.h"
#include "host/host.h"

struct WrittenText {
  bool Pages[OutputSlotCount] = {};    // something was written to the slot since it was opened
  bool Changed[OutputSlotCount] = {};  // changed text of the buffer was among it
};

// The names found beside the edited file, sorted before they are announced.
constexpr int AnnouncedCount = 8;
struct LeftFiles {
  char Names[AnnouncedCount][HostNameSize] = {};
  const char* What[AnnouncedCount] = {};  // what the file holds, as the announcement says it
  int Count = 0;
};

struct RecoveryState {
  WrittenText Written;
  // The file last opened for editing, as the user named it; empty for none.
  char EditedName[HostNameSize] = "";
  LeftFiles Left;
  bool RecoveryFileWritten = false;  // an end wrote the buffer to a recovery file (or failed to)
  bool UnsavedTextKept = false;      // an end kept the unsaved text
};

extern RecoveryState Recovery;

// Notes that text of the buffer went to the output slot: changed text when
// the buffer held changes.
void NoteTextWritten(int slot);
// Notes that the output slot was just opened and holds nothing written.
void NoteOutputOpened(int slot);
// True when an open primary or secondary output holds changed text, which
// discarding it would lose.
bool OutputsHoldChangedText();
// When the buffer or an output holds changed text: writes the buffer to a
// new recovery file beside the file being edited (its name with ".save",
// then ".save1" ... added; "vinkx.save" in the current directory when no
// file is open or the directory refuses it), owner-only and durable, and
// keeps every unfinished output that already holds pages, closed and no
// longer to be deleted. Names what it kept, or that it could not, on
// standard error, since the terminal may be gone.
void KeepUnsavedText();
// Writes the buffer to a recovery file as above when it holds changed text,
// the outputs left to the caller.
void KeepChangedBuffer();
// Takes the name in FileNameBuffer as the file being edited and announces
// the recovery files beside it and the files that a save of a process no
// longer running left there.
void NoteEditedFile();
