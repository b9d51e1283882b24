// The mode flags before start-up sets the terminal word.
#include "base/mode_flags.h"

ModeFlagWords ModeFlags;
