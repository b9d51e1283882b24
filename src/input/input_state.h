// The state of command-string input: where the line editor stands in the
// string being typed, what the key reader holds back or noted of the last
// key, and the block that holds the typed string.
#pragma once

#include <cstddef>

enum class InputStateValue : unsigned char {
  AfterCtrlC,
  AfterCtrlG,
  Normal,
  AfterEscape,
  AfterOneCtrlZ,
  AfterTwoCtrlZ,
};

struct CommandInputState {
  InputStateValue InputState = InputStateValue::Normal;  // what the keys just before the current one began
  int CarriageReturnCount = 0;                           // CRs stored in the string; 0 while on the first line
  ptrdiff_t WritePosition = -1;                          // position of the key stored last
  bool StringRefused = false;                            // the string being typed could not be held
  bool PendingLineFeed = false;                          // the next read returns LF (after a CR)
  bool LastKeyPasted = false;                            // the key ReadKey returned last came from a paste
  bool LastKeySequence = false;                          // it is an ESC that introduces a sequence
  unsigned char* CommandBufferBlock = nullptr;           // the guard byte, then CommandBuffer
};

extern CommandInputState Input;
