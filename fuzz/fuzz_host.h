// What the fuzzer's host layer shares with the fuzz target.
#pragma once

#include <string>

// Thrown where the program would end the process.
struct ProgramExit {
  int Status;
};

// Commands an input may still execute before it is interrupted.
extern long CommandBudget;

// The end of what the program wrote to the terminal since the last clear
// (the last 64 KB at least).
const std::string& TerminalOutput();
void ClearTerminalOutput();

// The environment the program sees: empty until a target sets variables.
void ClearFuzzEnvironment();
void SetFuzzVariable(const std::string& name, const std::string& value);
