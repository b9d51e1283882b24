// What the host layer's own files share with each other; nothing outside
// src/host includes this header.
#pragma once

// The byte the terminal's Backspace key sends (its erase character), or -1
// when the keyboard is not a terminal or has no erase character.
int TerminalEraseCharacter();
// Reads the allocation-failure and text-limit test switches from the environment.
void ReadAllocationSwitch();
// Reads the keys typed ahead that are already waiting; true when a ^C is
// among them, outside a paste.
bool CtrlCTypedAhead();
// Removes the first such ^C from the keys typed ahead.
void TakeTypedAheadCtrlC();
