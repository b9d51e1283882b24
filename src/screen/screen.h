// The window above the dialogue: the text of the buffer around the pointer,
// a status row, and below them the dialogue scrolling in a region of its own.
// It shows only while the terminal is a scope (ET bit 512) and the number of
// scrolling lines is not 0; otherwise every call here does nothing.
#pragma once

#include <cstdint>

// The parameters of W: 0 terminal kind, 1 width, 2 height, 3 see-all, 4 mark,
// 5 hold, 6 top, 7 scrolling lines.
constexpr int ScreenParameterCount = 8;

// True while the window shows.
bool ScreenIsOn();
// The value of parameter m (0 for an m outside the table).
int32_t ScreenParameter(int32_t m);
// Sets parameter m to n as far as the terminal allows and gives the value now
// in force; an m outside the table, or a read-only one, changes nothing.
// Setting the scrolling lines turns the window on or off.
int32_t SetScreenParameter(int32_t m, int32_t n);
// Brings the window up to date: only the rows that changed are rewritten.
void UpdateScreen();
// Forgets what the screen shows, so that the next update rewrites every row.
void ForgetScreen();
// Reads the terminal's size again after a resize, or enters the screen again
// after a continue, as the host reports; then redraws. Called at each wait for
// a key.
void FollowTerminalChanges();
