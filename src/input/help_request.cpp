// The answer to a first line that asks for HELP: typed line by line, ^C
// stopping it as it stops running commands, laid out to the terminal's width.
#include "input/help_request.h"

#include <string>
#include <string_view>
#include <vector>

#include "base/command_text.h"
#include "base/interrupt.h"
#include "help/help.h"
#include "host/host.h"
#include "input/line_editor.h"

void AnswerHelpRequest() {
  const std::string_view request(reinterpret_cast<const char*>(Command.CommandBuffer) + HelpWord.size(),
                                 static_cast<std::size_t>(Input.WritePosition) - HelpWord.size());
  const std::vector<std::string> lines = HelpAnswer(request, HostTerminalColumns());
  HostSetInterruptCharacter(HostInterruptCharacter::Signal);
  for (const std::string& line : lines) {
    if (AbortRequested()) break;
    WriteText(line);
    TypeLineEnd();
    ZFlush();
  }
  Command.AbortFlag = false;
  HostSetInterruptCharacter(HostInterruptCharacter::Key);
}
