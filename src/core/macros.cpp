// The macro stack of running macro levels.
#include "core/macros.h"

int MacroDepth = -1;
