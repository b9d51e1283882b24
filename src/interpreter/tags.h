// O: the jump to a tag of the command text, chosen by the argument among a
// comma-separated list of names.
#pragma once

#include "base/result.h"

Result CmdO();
