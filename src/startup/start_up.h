// Start-up and the main loop: the terminal taken over, the work areas
// allocated, the command line turned into commands, and then command
// strings read and run for ever; and the release of everything at the exit.
#pragma once

void StartUp(int argc, char** argv);
// Puts the state of every layer back to its values at the process's start;
// the work areas must have been released first.
void ResetProgramState();
void SetConsoleMode();
// Also hands the ends of the program the work they do (SetEndingWork).
void AllocateWorkAreas();
// Frees the work areas again; part of the exit-time cleanup.
void ReleaseWorkAreas();
// Exit-time cleanup: closes the inputs, deletes unfinished outputs, releases
// the storage, types CR LF.
void ReleaseAll();
[[noreturn]] void RunMainLoop();
