// Branches to tags: O scans its command text from the start of the innermost
// iteration for a !tag!, passing over whole commands and keeping the loop
// stack in step with the < and > it passes.
#include "interpreter/tags.h"

#include <cstring>

#include "base/command_text.h"
#include "core/dispatch.h"
#include "core/expression.h"
#include "core/loops.h"
#include "core/skip.h"
#include "errors/errors.h"
#include "interpreter/text_argument.h"
#include "terminal/terminal.h"

namespace {

constexpr std::size_t TagNameSize = 1000;  // holds at most 999 characters

unsigned char TagName[TagNameSize];

struct TagSelection {
  const unsigned char* Start;
  std::size_t Length;
};

// Element n of the comma-separated list, or a null start when there is none.
TagSelection SelectElement(const unsigned char* name, std::size_t length, int32_t n) {
  if (n < 0) return {nullptr, 0};
  std::size_t begin = 0;
  for (int32_t commas = 0; commas < n; ++commas) {
    const void* comma = std::memchr(name + begin, ',', length - begin);
    if (comma == nullptr) return {nullptr, 0};
    begin = static_cast<std::size_t>(static_cast<const unsigned char*>(comma) - name) + 1;
  }
  const void* next = std::memchr(name + begin, ',', length - begin);
  const std::size_t end = next ? static_cast<std::size_t>(static_cast<const unsigned char*>(next) - name) : length;
  if (end == begin) return {nullptr, 0};
  return {name + begin, end - begin};
}

// A command passed over at the very end may leave the cursor beyond the
// text; it is put back at the end, so that the report types only the text.
Result FailMissingTag(const TagSelection& tag) {
  if (Command.CommandCursor > Command.CommandEnd + 1) Command.CommandCursor = Command.CommandEnd + 1;
  return FailWithRange(TAG, tag.Start, tag.Start + tag.Length);
}

// The tag just located by FindTextArgument matches when its text begins with
// the name and the character right after the name is '!'.
bool TagMatches(const TagSelection& tag) {
  if (Core.TextArgStart + tag.Length > Command.CommandEnd) return false;
  return std::memcmp(Core.TextArgStart, tag.Start, tag.Length) == 0 && Core.TextArgStart[tag.Length] == '!';
}

// Passes over the command at the cursor while scanning, keeping iterations in step.
Result PassOver() {
  switch (*Command.CommandCursor) {
    case '<':
      if (Core.LoopTop >= LoopStackSize - 1) return Fail(PDO);
      Core.LoopStack[++Core.LoopTop] = LoopEntry{-1, Command.CommandCursor};
      Core.ModifierFlags = 0;
      return Success();
    case '>':
      if (!IterationOpen()) return Fail(BNI);
      --Core.LoopTop;
      Core.ModifierFlags = 0;
      return Success();
    default: return SkipCommand();
  }
}

Result ScanForTag(const TagSelection& tag) {
  for (;;) {
    if (Command.CommandCursor > Command.CommandEnd) return FailMissingTag(tag);
    if (*Command.CommandCursor != '!') {
      if (Command.CommandCursor == Command.CommandEnd) return FailMissingTag(tag);
      if (Result r = PassOver(); !r.Done()) return r;
      ++Command.CommandCursor;
      continue;
    }
    if (Command.TraceMode) {
      if (Core.ModifierFlags & AtSignFlag) ZOutByte('@');
      ZOutByte('!');
    }
    if (Result r = FindTextArgument('!'); !r.Done()) return r;
    // A tag passed over clears the modifiers, as skipping it would, so that
    // an @ before it does not reach the next command scanned.
    Core.ModifierFlags = 0;
    if (TagMatches(tag)) return Success();
    ++Command.CommandCursor;
  }
}

Result ReadTagName(std::size_t& length) { return BuildTextArgument(TagName, TagNameSize - 1, length); }

}  // namespace

Result CmdO() {
  std::size_t length = 0;
  if (Result r = ReadTagName(length); !r.Done()) return r;
  TagSelection tag{TagName, length};
  if (!LevelIsEmpty()) {
    if (Result r = PopNumber(); !r.Done()) return r;
    tag = SelectElement(TagName, length, Core.NumArg);
    if (tag.Start == nullptr) {
      Core.ModifierFlags = 0;
      return Success();
    }
  }
  Command.CommandCursor = IterationOpen() ? Core.LoopStack[Core.LoopTop].Start + 1 : Command.CommandStart;
  Core.ModifierFlags = 0;
  return ScanForTag(tag);
}
