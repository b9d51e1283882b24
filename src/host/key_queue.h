// The bytes read from fd 0 and not yet delivered as keys, oldest first, each
// marked when it was the first byte that one read returned: a terminal sends
// the bytes of one key press in one write, so a function-key sequence begins
// a read, while keys typed ahead or pasted arrive in the middle of one.
// Nothing outside src/host includes this header.
#pragma once

#include <cstddef>

// The outcome of waiting for the byte at the head of the queue.
enum class KeyWait { Byte, Interrupt, End, Failed };

// Waits until the queue holds a byte (reading fd 0 when it is empty), an
// interrupt arrives first, or the input ends.
KeyWait WaitForQueuedByte();
// True when the queue holds at least count bytes, reading bytes that are
// already waiting on fd 0 to fill it, or that arrive within waitMs.
bool QueueHolds(std::size_t count, int waitMs = 0);
// The byte index places after the head; the queue holds it.
unsigned char QueuedByte(std::size_t index);
// True when the head byte was the first byte of its read.
bool HeadStartsRead();
// Marks the byte index places after the head, when it is queued, as if it
// began a read: the bytes of one key press end there.
void MarkReadStart(std::size_t index);
// Removes count bytes from the head.
void DropQueued(std::size_t count);
// Removes the byte index places after the head; the queue holds it.
void RemoveQueued(std::size_t index);
// The number of bytes queued.
std::size_t QueuedCount();
// Reads every byte already waiting on fd 0 into the queue, as far as it has room.
void QueueWaitingBytes();
// True when a byte is queued or can be read from fd 0 without waiting.
bool KeyBytesWaiting();
