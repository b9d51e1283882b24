// Command skipping: passing over whole commands, with their names and text
// arguments, without executing them, and the three loops that find the end of
// a conditional, its else part, or the end of an iteration.
#pragma once

#include <array>

#include "base/result.h"
#include "core/dispatch.h"

extern const std::array<CommandHandler, 256> SkipTable;

Result SkipCommand();
// From a | or F': on to the matching '; MAP when the text ends first.
Result SkipToEndOfConditional();
// From a false condition or F|: on to the | of this conditional or its '.
Result SkipToElseOrEnd();
// From inside an iteration: on to its >, closing the iteration.
Result SkipToEndOfLoop();
