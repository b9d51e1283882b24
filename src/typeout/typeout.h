// The type-out commands: T, V, W, =, ^A, ^T and ^L type text and numbers;
// ^B, ^H and EJ yield the date, the time and the operating-system code.
#pragma once

#include <cstdint>

struct HostDateTime;
// The values of ^B, ((year - 1900) * 16 + month) * 32 + day, and of ^H,
// the two-second units since midnight.
int32_t DateCode(const HostDateTime& now);
int32_t TimeCode(const HostDateTime& now);

int CmdT();
int CmdV();
int CmdW();
int CmdEquals();
int CmdCtrlA();
int CmdCtrlT();
int CmdCtrlL();
int CmdCtrlB();
int CmdCtrlH();
int CmdEJ();
