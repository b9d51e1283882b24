// EG without a colon, which finishes the files and leaves the editor, either
// at once or for a shell command that takes over the terminal, and EO.
#include <cstring>

#include "base/ending.h"
#include "core/dispatch.h"
#include "core/expression.h"
#include "errors/errors.h"
#include "files/file_commands.h"
#include "files/leaving.h"
#include "host/host.h"
#include "interpreter/text_argument.h"
#include "services/host_services.h"
#include "terminal/terminal.h"

namespace {

constexpr int32_t VersionValue = 146;

// The text of EG and one byte more for the terminator a host call needs.
unsigned char EGText[EGTextCapacity + 1];

}  // namespace

Result CmdEG() {
  std::size_t length = 0;
  if (Result r = BuildTextArgument(EGText, EGTextCapacity, length); !r.Done()) return r;
  if ((Core.ModifierFlags & ColonFlag) != 0) return AnswerColonEG(EGText, length);
  if (!MayLeave(WayOut::EG)) return Failure();
  if (Result r = CmdEC(); !r.Done()) return r;
  if (length == 0) CleanUpAndExit(OrdinaryExitStatus());
  RunShellCommand(EGText, length);
}

// The command word and the rest go to COMSPEC as separate arguments; without
// COMSPEC the host's shell splits the whole text itself.
void RunShellCommand(unsigned char* text, std::size_t length) {
  char* command = reinterpret_cast<char*>(text);
  command[length] = '\0';
  TypeClosingLineEnd();
  const char* interpreter = HostGetEnvironment("COMSPEC");
  if (interpreter == nullptr) HostStartShellCommand(command, length);
  char* space = static_cast<char*>(std::memchr(command, ' ', length));
  const std::size_t wordLength = space != nullptr ? static_cast<std::size_t>(space - command) : length;
  command[wordLength] = '\0';
  const std::size_t restLength = space != nullptr ? length - wordLength - 1 : 0;
  const HostArgument arguments[] = {{interpreter, std::strlen(interpreter)},
                                    {"/c", 2},
                                    {command, wordLength},
                                    {command + wordLength + 1, restLength}};
  HostStartProgram(arguments, restLength > 0 ? 4 : 3);
}

Result CmdEO() {
  if (HasArgument()) return Fail(NYI);
  return PushNumber(VersionValue);
}
