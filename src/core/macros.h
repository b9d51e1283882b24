// The macro stack: one frame per running macro or command-file level.
#pragma once

extern int MacroDepth;  // innermost frame, -1 at top level
