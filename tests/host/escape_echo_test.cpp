// At a terminal with standout, the `$` that echoes a typed ESC is shown in
// it, when typed and when the line is typed again; a typed `$` is not.
#include <gtest/gtest.h>

#include <string>

#include "host/terminal_editor.h"

namespace {

// The standout of xterm-256color's description, around the `$` of an ESC.
const std::string Escape = "\x1b[7m$\x1b[27m";

class EscapeEcho : public host_test::EditorAtATerminal {
 protected:
  EscapeEcho() : EditorAtATerminal("escape-echo") {}
};

TEST_F(EscapeEcho, StandsOutFromATypedDollar) {
  Start({}, VINKX_BINARY, false, {{"TERM", "xterm-256color"}});
  TypeAndExpect("I$\x1b\x1b", "I$" + Escape + Escape + "\r\n*");
  TypeAndExpect("Ia\x1b\x07 ", "Ia" + Escape + "\a^G\r\n*Ia" + Escape);
  TypeAndExpect("\x07*", "\a^G*\r\n\r*Ia" + Escape);
}

TEST_F(EscapeEcho, IsPlainWithoutStandout) {
  Start({}, VINKX_BINARY, false, {{"TERM", "dumb"}});
  TypeAndExpect("I$\x1b\x1b", "I$$$\r\n*");
}

}  // namespace
