// Running a command text through the real driver from a benchmark, starting
// from the state the main loop gives each command string.
#pragma once

#include <string>

#include "base/command_text.h"
#include "base/macro_stack.h"
#include "buffer/edit_buffer.h"
#include "core/dispatch.h"
#include "core/expression.h"
#include "core/loops.h"
#include "interpreter/interpreter.h"
#include "startup/start_up.h"

inline void EnsureWorkAreas() {
  if (CommandBuffer == nullptr) AllocateWorkAreas();
}

inline int RunText(const std::string& text) {
  EnsureWorkAreas();
  const auto* start = reinterpret_cast<const unsigned char*>(text.data());
  CommandStart = CommandCursor = start;
  CommandEnd = start + text.size() - 1;
  ModifierFlags = 0;
  MacroDepth = -1;
  LoopBase = LoopTop = -1;
  ExprBase = ExprTop = -1;
  return RunCommandText();
}
