// Iterations, conditionals, branches to tags and the jumps to the start or end
// of the innermost iteration or conditional.
#pragma once

#include "base/result.h"

Result CmdLessThan();
Result CmdGreaterThan();
Result CmdSemicolon();
Result CmdDoubleQuote();
Result CmdVerticalBar();
Result CmdExclamation();
Result CmdFLessThan();
Result CmdFGreaterThan();
Result CmdFApostrophe();
Result CmdFVerticalBar();
