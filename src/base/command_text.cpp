// The command text pointers and the execution flags, before any text runs.
#include "base/command_text.h"

CommandTextState Command;
