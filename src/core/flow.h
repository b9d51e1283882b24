// Iterations, conditionals, branches to tags and the jumps to the start or end
// of the innermost iteration or conditional.
#pragma once

int CmdLessThan();
int CmdGreaterThan();
int CmdSemicolon();
int CmdDoubleQuote();
int CmdVerticalBar();
int CmdExclamation();
int CmdFLessThan();
int CmdFGreaterThan();
int CmdFApostrophe();
int CmdFVerticalBar();
