// The spine of the interpreter: the start-up order, the endless main loop and
// the driver that runs a command text one character at a time.
#include "core/interpreter.h"

#include <algorithm>
#include <functional>

#include "base/command_text.h"
#include "base/ending.h"
#include "base/file_name.h"
#include "base/interrupt.h"
#include "base/macro_stack.h"
#include "base/mode_flags.h"
#include "base/search_string.h"
#include "buffer/edit_buffer.h"
#include "core/dispatch.h"
#include "core/expression.h"
#include "core/leaving.h"
#include "core/loops.h"
#include "core/quick_forms.h"
#include "errors/errors.h"
#include "files/recovery.h"
#include "files/streams.h"
#include "host/host.h"
#include "input/input.h"
#include "qregisters/qregisters.h"
#include "startup/command_line.h"
#include "terminal/terminal.h"

namespace {

unsigned char* CommandBufferBlock = nullptr;  // the guard byte, then CommandBuffer

[[noreturn]] void FailStartUp() {
  ReportError(MEM);
  CleanUpAndExit(1);
}

unsigned char* AllocateArea(std::size_t size) {
  auto* area = static_cast<unsigned char*>(AllocateBlock(size));
  if (area == nullptr) FailStartUp();
  return area;
}

}  // namespace

void SetConsoleMode() {
  HostInitialize();
  ModeFlags.ET = InitialET;
}

void AllocateWorkAreas() {
  SetEndingWork({ReleaseAll, KeepUnsavedText});
  NumberBuffer = AllocateArea(NumberBufferSize);
  FileNameBuffer = AllocateArea(FileNameBufferSize);
  CommandBufferBlock = AllocateArea(CommandBufferSize + 1);
  CommandBuffer = CommandBufferBlock + 1;
  CommandAreaSize = CommandBufferSize;
  SearchString = AllocateArea(SearchStringSize);
  if (!AllocateEditBuffer()) FailStartUp();
  EmptyAllQRegisters();
}

void ReleaseWorkAreas() {
  FreeBlock(NumberBuffer);
  FreeBlock(FileNameBuffer);
  FreeBlock(CommandBufferBlock);
  FreeBlock(SearchString);
  NumberBuffer = FileNameBuffer = CommandBufferBlock = CommandBuffer = SearchString = nullptr;
  CommandAreaSize = 0;
  ReleaseEditBuffer();
}

namespace {

// A command text pointer that may point into the command buffer (its guard
// byte and the byte after its end included), kept as an offset while the
// block moves.
class BufferPointer {
 public:
  explicit BufferPointer(const unsigned char*& pointer) : pointer_(pointer) {
    const std::less_equal<const unsigned char*> notAfter;
    inside_ = pointer != nullptr && notAfter(CommandBufferBlock, pointer) &&
              notAfter(pointer, CommandBuffer + CommandAreaSize);
    offset_ = inside_ ? pointer - CommandBuffer : 0;
  }
  void Rebase() const {
    if (inside_) pointer_ = CommandBuffer + offset_;
  }

 private:
  const unsigned char*& pointer_;
  bool inside_;
  std::ptrdiff_t offset_;
};

}  // namespace

// The area doubles, up to the text limit, so that a long paste costs few moves.
bool GrowCommandBuffer(std::size_t size) {
  if (size <= CommandAreaSize) return true;
  if (!TextMayGrow(0, size)) return false;
  const std::size_t grown = std::max(size, std::min(2 * CommandAreaSize, TextRoom(0)));
  const BufferPointer pointers[] = {BufferPointer(CommandStart), BufferPointer(CommandCursor),
                                    BufferPointer(CommandEnd)};
  void* block = ResizeBlock(CommandBufferBlock, grown + 1);
  if (block == nullptr) return false;
  CommandBufferBlock = static_cast<unsigned char*>(block);
  CommandBuffer = CommandBufferBlock + 1;
  CommandAreaSize = grown;
  for (const BufferPointer& pointer : pointers) pointer.Rebase();
  return true;
}

void StartUp(int argc, char** argv) {
  SetConsoleMode();
  AllocateWorkAreas();
  BuildCommandLine(argc, argv);
}

void RunMainLoop() {
  CommandStart = CommandBuffer;
  CommandEnd = CommandBuffer - 1;
  BeginAsking();
  for (;;) {
    HostSetInterruptCharacter(HostInterruptCharacter::Key);
    ReadCommandString();
    NoteCommandStringRun();
    HostSetInterruptCharacter(HostInterruptCharacter::Signal);
    ZFlush();  // the echo of the whole string shows before a long execution starts
    CommandCursor = CommandBuffer;
    ModifierFlags = 0;
    MacroDepth = -1;
    LoopBase = LoopTop = -1;
    ExprBase = ExprTop = -1;
    if (RunCommandText() < 0) CommandStringFailed = true;
  }
}

namespace {

int StopForInterrupt() {
  AbortFlag = 0;
  return Fail(XAB);
}

// One command character at a time through the command table; with Quick,
// an untraced run of commands that have an inline form goes through
// RunQuickForms instead, from the first of them on.
template <bool Quick>
int Drive() {
  while (CommandCursor <= CommandEnd) {
    if (Quick && TraceMode != 1 && HasInlineForm(*CommandCursor)) {
      const QuickStop stop = RunQuickForms();
      if (stop == QuickStop::Interrupted) return StopForInterrupt();
      if (stop == QuickStop::End) break;
    }
    if (TraceMode == 1) EchoChar(*CommandCursor);
    const int result = CommandTable[*CommandCursor]();
    if (AbortRequested()) return StopForInterrupt();
    if (result < 0) {
      if (EtBit(EtExitOnError)) CleanUpAndExit(1);
      return -1;
    }
    ++CommandCursor;
  }
  if (IterationOpen()) ReportUnterminated();
  return 0;
}

}  // namespace

bool QuickFormsEnabled = true;

int RunCommandText() { return QuickFormsEnabled ? Drive<true>() : Drive<false>(); }

int CmdCtrlC() {
  const bool twice = CommandCursor < CommandEnd && CommandCursor[1] == 3;
  if (twice && MayLeave(WayOut::CtrlCInText)) CleanUpAndExit(OrdinaryExitStatus());
  ClearArguments();
  return -1;
}
