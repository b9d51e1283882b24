// What the fuzzer's host layer shares with the fuzz target.
#pragma once

// Thrown where the program would end the process.
struct ProgramExit {
  int Status;
};

// Commands an input may still execute before it is interrupted.
extern long CommandBudget;
