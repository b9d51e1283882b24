// The status row under the window: the name of the file being edited, the
// pointer's line and the number of lines, the pointer, the size and the
// page read last from the current input.
#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <string>

#include "buffer/edit_buffer.h"
#include "files/streams.h"
#include "host/host.h"
#include "screen/screen_state.h"

namespace {

// The primary output's target, else the primary input's name, else nothing.
const char* EditedFileName() {
  const OutputSlot& output = Streams.OutputSlots[0];
  if (output.Open) return output.TargetName[0] != '\0' ? output.TargetName : output.WrittenName;
  const InputSlot& input = Streams.InputSlots[0];
  return input.Open ? input.Name : "";
}

}  // namespace

ScreenRow StatusRow() {
  std::string label = "== ";
  const char* name = EditedFileName();
  if (name[0] != '\0') label.append(name).append(" == ");
  char numbers[96];
  std::snprintf(numbers, sizeof numbers, "line %" PRId64 "/%" PRId64 " == .=%" PRId32 " Z=%" PRId32 " ", PointerLine(),
                LineTotal(), Dot(), TextSize());
  label.append(numbers);
  const InputSlot& input = Streams.InputSlots[Streams.CurrentInput];
  if (input.Open && input.PagesRead > 0) label.append("== page ").append(std::to_string(input.PagesRead)).append(" ");
  const auto* bytes = reinterpret_cast<const unsigned char*>(label.data());
  return LabelRow({bytes, label.size()}, Screen.Columns, HostCharsetIsUtf8(), '=');
}
