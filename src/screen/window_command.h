// W, the window's command.
#pragma once

#include "base/result.h"

Result CmdW();
