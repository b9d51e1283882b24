// The terminal write of the file layer and the exit-time release of every
// stream, work area and register text.
#include "files/streams.h"

#include "core/interpreter.h"
#include "core/macros.h"
#include "host/host.h"
#include "qregisters/qregisters.h"
#include "typeout/typeout.h"

unsigned char* FileNameBuffer = nullptr;
std::size_t FileNameLength = 0;

std::size_t Zfwrite(const void* bytes, std::size_t count) { return HostWrite(bytes, count); }

// The registers go first: a text that a running macro executes is handed over
// to its frame, and the frames then release it with their local sets.
void ReleaseAll() {
  EmptyAllQRegisters();
  ReleaseMacroFrames();
  ReleaseWorkAreas();
  if (!TerminalWriteFailed) ZDspBf("\r\n", 2);
}
