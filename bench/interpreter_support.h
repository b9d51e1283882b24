// Running a command text through the real driver from a benchmark, starting
// from the state the main loop gives each command string.
#pragma once

#include <string>

#include "base/command_text.h"
#include "buffer/edit_buffer.h"
#include "core/core_state.h"
#include "interpreter/interpreter.h"
#include "startup/start_up.h"

inline void EnsureWorkAreas() {
  if (Command.CommandBuffer == nullptr) AllocateWorkAreas();
}

inline Result RunText(const std::string& text) {
  EnsureWorkAreas();
  const auto* start = reinterpret_cast<const unsigned char*>(text.data());
  BeginCommandText(start, start + text.size() - 1);
  return RunCommandText();
}

// Runs a step around what a benchmark measures, whose outcome it does not look at.
inline void RunStep(const std::string& text) { static_cast<void>(RunText(text)); }
