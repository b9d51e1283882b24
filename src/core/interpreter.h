// The one interpreter of the process: the start-up order, the main loop and
// the driver that runs a command text.
#pragma once

#include <cstddef>

void StartUp(int argc, char** argv);
void SetConsoleMode();
void AllocateWorkAreas();
// Frees the work areas again; part of the exit-time cleanup.
void ReleaseWorkAreas();
// Makes CommandBuffer hold at least `size` bytes, as far as the text limit
// and the heap allow; false, with the buffer as it was, when they refuse.
// The block may move: CommandStart, CommandCursor and CommandEnd move with
// it where they point into it. Called only while a string is typed, when no
// macro frame holds a pointer into the buffer.
bool GrowCommandBuffer(std::size_t size);
[[noreturn]] void RunMainLoop();

// Executes the current command text from CommandCursor through CommandEnd.
int RunCommandText();
// Whether the driver takes the inline forms of its hottest commands; the
// differential fuzz target clears it to run the command table alone.
extern bool QuickFormsEnabled;

int CmdCtrlC();
