// The terminal write of the file layer and the exit-time release of every
// stream, work area and register text.
#include "files/streams.h"

#include "core/interpreter.h"
#include "host/host.h"
#include "qregisters/qregisters.h"
#include "typeout/typeout.h"

unsigned char* FileNameBuffer = nullptr;
std::size_t FileNameLength = 0;

std::size_t Zfwrite(const void* bytes, std::size_t count) { return HostWrite(bytes, count); }

void ReleaseAll() {
  EmptyAllQRegisters();
  ReleaseWorkAreas();
  if (!TerminalWriteFailed) ZDspBf("\r\n", 2);
}
