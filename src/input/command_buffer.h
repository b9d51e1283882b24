// The block that holds the typed command string: taken at start-up, grown
// while a long string is typed, released at the exit.
#pragma once

#include <cstddef>

// Takes the block of CommandBufferSize bytes and its guard byte; false when
// the host refuses it.
bool AllocateCommandBuffer();
void ReleaseCommandBuffer();
// Makes CommandBuffer hold at least `size` bytes, as far as the text limit
// and the heap allow; false, with the buffer as it was, when they refuse.
// The block may move: CommandStart, CommandCursor and CommandEnd move with
// it where they point into it. Called only while a string is typed, when no
// macro frame holds a pointer into the buffer.
bool GrowCommandBuffer(std::size_t size);
