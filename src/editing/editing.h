// The commands that insert, delete and move at the pointer.
#pragma once

#include "base/result.h"

#include <cstdint>

Result CmdI();
Result CmdCtrlI();
Result CmdBackslash();
Result CmdD();
Result CmdK();
Result CmdC();
Result CmdR();
Result CmdJ();
Result CmdL();
Result CmdCtrlQ();
Result CmdCtrlV();
Result CmdCtrlW();
