// Running the real program on a pipe in two steps, with a change to its
// files in between: the first keys, the change once the editor has prompted
// for more, then the rest of the keys.
#pragma once

#include <functional>
#include <string>
#include <vector>

struct StepwiseRun {
  std::string Directory;                 // where the program runs
  std::string First;                     // keys before the change
  std::function<void()> Change;          // runs once the editor prompts after the first keys
  std::string Rest;                      // keys after the change
  std::function<void()> InChild{};       // when set, runs in the child before the program starts (a change of user)
  std::vector<std::string> Arguments{};  // the program's arguments
};

// Returns what the program typed, standard error included.
std::string RunInSteps(const StepwiseRun& run);
