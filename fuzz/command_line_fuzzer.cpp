// The command line and the start-up variables through the start-up macro:
// the program starts as from a shell, runs its start-up and reaches its
// prompt, where the end of the keys ends it. The first byte chooses the file
// call that fails (none when its top five bits are 0); the rest is split at
// NUL bytes into pieces. A piece VIN$NAME=value or VIN_NAME=value is a
// variable of the environment, every other piece an argument, in order,
// after the program's own name.
#include <cstdint>
#include <string>
#include <vector>

#include "fuzz/fuzz_host.h"
#include "fuzz/fuzz_session.h"
#include "fuzz/scratch.h"
#include "startup/start_up.h"

namespace {

// Enough for the start-up macro with every option and a start-up command
// file of loops; an input that needs more is cut short as by an interrupt.
constexpr long StartUpBudget = 200000;

struct CommandLine {
  std::vector<std::string> Arguments{"vinkx"};
  std::vector<std::pair<std::string, std::string>> Variables;
};

bool IsVariable(const std::string& piece, std::size_t& equals) {
  if (piece.compare(0, 4, "VIN$") != 0 && piece.compare(0, 4, "VIN_") != 0) return false;
  equals = piece.find('=');
  return equals != std::string::npos && equals > 4;
}

void Take(const std::string& piece, CommandLine& line) {
  std::size_t equals = 0;
  if (IsVariable(piece, equals)) {
    line.Variables.emplace_back(piece.substr(0, equals), piece.substr(equals + 1));
  } else {
    line.Arguments.push_back(piece);
  }
}

CommandLine Split(const uint8_t* data, std::size_t size) {
  CommandLine line;
  std::string piece;
  for (std::size_t i = 0; i < size; ++i) {
    if (data[i] != 0) {
      piece += static_cast<char>(data[i]);
      continue;
    }
    Take(piece, line);
    piece.clear();
  }
  if (!piece.empty()) Take(piece, line);
  return line;
}

// The work areas of the last input go, so that start-up allocates its own
// as a new process does.
void StartAsNewProcess(CommandLine& line) {
  ResetInterpreter();
  ReleaseAfterExit();
  CommandBudget = StartUpBudget;
  for (const auto& [name, value] : line.Variables) SetFuzzVariable(name, value);
  std::vector<char*> argv;
  for (std::string& argument : line.Arguments) argv.push_back(argument.data());
  argv.push_back(nullptr);
  StartUp(static_cast<int>(argv.size() - 1), argv.data());
  RunMainLoop();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  CommandLine line = Split(data + 1, size - 1);
  BeginScratchInput(data[0] >> 3);
  try {
    StartAsNewProcess(line);
  } catch (const ProgramExit&) {
    ReleaseAfterExit();
  }
  EndScratchInput();
  return 0;
}
