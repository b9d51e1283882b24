// Feeds arbitrary bytes to the interpreter. The low bit of the first byte
// chooses the form: clear, the rest is typed command strings, each ended by
// ESC ESC and run in turn as the main loop would; set, the rest becomes the
// text of register A and runs as a macro. Its other bits, when not 0, choose
// the file call of the input that fails. Each input starts from the state of
// a fresh start-up, in a scratch directory holding only the seed files.
#include <cstdint>

#include "fuzz/fuzz_host.h"
#include "fuzz/fuzz_session.h"
#include "fuzz/scratch.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  try {
    ResetInterpreter();
    BeginScratchInput(data[0] >> 1);
    if (data[0] & 1) {
      RunAsMacro(data + 1, size - 1);
    } else {
      RunCommandStrings(data + 1, size - 1);
    }
  } catch (const ProgramExit&) {
    ReleaseAfterExit();
  }
  EndScratchInput();
  return 0;
}
