// Command-string input: the key reader and the line editor of the prompt.
#pragma once

#include "input/input_state.h"

// Reads one complete command string into CommandBuffer and sets CommandEnd.
void ReadCommandString();
// The next key 0..255, or -1 when noWait is set and no key is waiting.
int ReadKey(bool noWait);
// True when the key ReadKey returned last came from a paste (the LF after a
// pasted CR too): it is text to store, with no editing meaning.
bool KeyWasPasted();
// In VT200 mode, true when the ESC just read introduces a function-key
// sequence; any other ESC is the ESC key.
bool KeyBeginsSequence();
// Draws the window again for a resize or a continue that comes while a key
// is awaited, and shows it at once.
void FollowTerminalWhileWaiting();
// The journal's unit around each command string typed at a terminal: begun
// before it runs, ended after (with a warning when it could not be kept).
void BeginTypedString();
void EndTypedString();
// ^_ typed first at a terminal's prompt: takes back the last command string
// and says what it took back, or why it can't.
void UndoLastString();
void RingBell();
void MoveCursorUp();
void EraseToEndOfLine();
