// Sequences of file commands in the scratch directory (see
// file_command_program.cpp for how the bytes become commands), with the
// file call chosen by the first byte failing: the top bit set, its other
// bits count the call. After every command string, and after the end that
// the end of the keys makes, the files must be as the commands leave them:
// nothing outside the scratch directory touched, no file of a name the
// commands do not give, no temporary file but those of the outputs still
// open or one the program named as it ended, and every seed file that no
// command was given to write holding its bytes. A break stops the fuzzer.
#include <cstdint>
#include <cstdio>
#include <string>

#include "base/ending.h"
#include "files/streams.h"
#include "fuzz/file_command_program.h"
#include "fuzz/fuzz_host.h"
#include "fuzz/fuzz_session.h"
#include "fuzz/scratch.h"
#include "fuzz/scratch_seeds.h"

namespace {

const FileCommandProgram* Current = nullptr;

// Control characters as ^X, ESC as $, so that a break shows what ran.
void Show(const char* label, const std::string& text) {
  std::fprintf(stderr, "%s: ", label);
  for (unsigned char c : text) {
    if (c == 27) {
      std::fputc('$', stderr);
    } else if (c < 32 || c == 127) {
      std::fprintf(stderr, "^%c", c ^ 64);
    } else {
      std::fputc(c, stderr);
    }
  }
  std::fputc('\n', stderr);
}

[[noreturn]] void Broken(const char* what, const std::string& name) {
  std::fprintf(stderr, "file commands: %s: %s\n", what, name.c_str());
  for (const std::string& text : Current->CommandStrings) Show("command string", text);
  Show("terminal", TerminalOutput());
  __builtin_trap();
}

bool IsTemporary(const std::string& name) { return name.compare(0, 6, "vinkx.") == 0; }

bool WrittenByOpenOutput(const std::string& name) {
  for (const OutputSlot& s : Streams.OutputSlots) {
    if (s.Open && name == s.WrittenName) return true;
  }
  return false;
}

bool NamedByProgram(const std::string& name) { return TerminalOutput().find(name) != std::string::npos; }

bool IsKnownName(const std::string& name, const FileCommandProgram& program) {
  if (IsScratchSeed(name.c_str()) || program.WrittenNames.count(name) != 0) return true;
  for (const std::string& given : ProgramFileNames()) {
    if (name == given) return true;
  }
  return false;
}

// A seed file no command was given to write must keep its bytes; they are
// compared once the program has ended.
void CheckUnwritten(const FileCommandProgram& program, const std::string& name, bool running) {
  if (!IsScratchSeed(name.c_str()) || program.WrittenNames.count(name) != 0) return;
  if (ScratchWasChanged(name.c_str()) || (!running && !ScratchSeedIsIntact(ScratchDirectory(), name.c_str()))) {
    Broken("file no command wrote has changed", name);
  }
}

// `running`: the program has not ended, so its open outputs may hold
// temporary files; after its end only a file it named may remain.
void CheckFiles(const FileCommandProgram& program, bool running) {
  if (!running && !ScratchOutsideIsUntouched()) Broken("a file outside the scratch directory changed", "guard");
  for (const std::string& name : ScratchFileNames()) {
    if (IsTemporary(name)) {
      if (!(running && WrittenByOpenOutput(name)) && !NamedByProgram(name)) Broken("temporary file left behind", name);
    } else if (!IsKnownName(name, program)) {
      Broken("file of a name no command gave", name);
    }
    CheckUnwritten(program, name, running);
  }
  if (!running) return;
  for (const OutputSlot& s : Streams.OutputSlots) {
    if (s.Open && !ScratchFileExists(s.WrittenName)) {
      Broken("the file an open output writes is gone", s.WrittenName);
    }
  }
}

// Runs the command strings as typed, then ends as the end of the keys does.
void Run(const FileCommandProgram& program) {
  for (const std::string& text : program.CommandStrings) {
    RunCommandString(reinterpret_cast<const unsigned char*>(text.data()), text.size());
    CheckFiles(program, true);
  }
  CleanUpAndExit(0);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const FileCommandProgram program = DecodeFileCommands(data + 1, size - 1);
  Current = &program;
  BeginScratchInput(data[0] & 0x80 ? (data[0] & 0x7f) + 1 : 0);
  try {
    ResetInterpreter();
    Run(program);
  } catch (const ProgramExit&) {
    ReleaseAfterExit();
  }
  EndScratchInput();
  CheckFiles(program, false);
  return 0;
}
