// The type-out commands: T, V, =, ^A, ^T and ^L type text and numbers;
// ^B, ^H and EJ yield the date, the time and the operating-system code.
#pragma once

#include "base/result.h"

#include <cstdint>

struct HostDateTime;
// The values of ^B, ((year - 1900) * 16 + month) * 32 + day, and of ^H,
// the two-second units since midnight.
int32_t DateCode(const HostDateTime& now);
int32_t TimeCode(const HostDateTime& now);

Result CmdT();
Result CmdV();
Result CmdEquals();
Result CmdCtrlA();
Result CmdCtrlT();
Result CmdCtrlL();
Result CmdCtrlB();
Result CmdCtrlH();
Result CmdEJ();
