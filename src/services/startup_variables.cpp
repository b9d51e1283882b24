// :EG: reading, setting and removing the three start-up variables, and
// reading and writing the memory file, and reading an allowed start-up file. A value read comes to the editor's
// texts through FileNameBuffer (G*, ^EQ*); :EG never reports an error, it
// yields 0 instead. And the warning that the file to edit is only read.
#include <cstring>

#include "base/char_class.h"
#include "base/file_name.h"
#include "core/expression.h"
#include "files/editor_variables.h"
#include "files/file_commands.h"
#include "files/streams.h"
#include "host/host.h"
#include "services/allowed_startup_file.h"
#include "services/host_services.h"
#include "terminal/terminal.h"

namespace {

struct KeywordName {
  char Letters[4];
  EGKeyword Keyword;
};

constexpr KeywordName KeywordNames[] = {{"INI", EGKeyword::Init},       {"LIB", EGKeyword::Library},
                                        {"MEM", EGKeyword::Memory},     {"VTE", EGKeyword::Terminal},
                                        {"REM", EGKeyword::MemoryFile}, {"DIR", EGKeyword::StartupFile},
                                        {"WHY", EGKeyword::InputOnly}};

// The editor's own name of a variable.
const char* VariableName(EGKeyword keyword) {
  switch (keyword) {
    case EGKeyword::Init: return "VIN$INIT";
    case EGKeyword::Library: return "VIN$LIBRARY";
    case EGKeyword::Memory: return "VIN$MEMORY";
    default: return nullptr;
  }
}

bool SameLetters(const unsigned char* text, const char* letters) {
  for (int k = 0; k < 3; ++k) {
    if (FoldUpper(text[k]) != static_cast<unsigned char>(letters[k])) return false;
  }
  return true;
}

// Said when a value is refused: start-up would otherwise go on as if the
// variable were not defined, without a word.
void WarnTooLong(const char* name) {
  static const char before[] = "%Value of ";
  static const char after[] = " too long to be read: more than 4095 characters\r\n";
  static_assert(FileNameCapacity == 4095, "the warning names the capacity");
  ZDspBf(before, sizeof before - 1);
  ZDspBf(name, std::strlen(name));
  TypeOwnText(after, sizeof after - 1);
}

// A value longer than FileNameBuffer holds is refused, not cut, so that a
// name read back is always the whole name; the warning names the spelling
// the value was read under.
int GetVariable(const char* name) {
  const char* value = GetEditorVariable(name);
  if (value == nullptr) return 0;
  const std::size_t length = std::strlen(value);
  if (length > FileNameCapacity) {
    char exportable[LongestVariableName];
    const bool second = HostGetEnvironment(name) == nullptr && SecondSpelling(name, exportable);
    WarnTooLong(second ? exportable : name);
    return 0;
  }
  std::memcpy(FileName.FileNameBuffer, value, length);
  FileName.FileNameLength = length;
  return -1;
}

// A value holding a NUL cannot be a variable's value.
int SetVariable(const char* name, const char* value, std::size_t length) {
  if (std::memchr(value, '\0', length) != nullptr) return 0;
  return SetEditorVariable(name, value) == 0 ? -1 : 0;
}

// :EGREM reads the memory file, :EGREM with a name writes it, and :EGREM
// with a space alone empties it.
int AccessMemoryFile(EGOperation operation, const char* value, std::size_t length) {
  switch (operation) {
    case EGOperation::Get: return ReadMemoryFile();
    case EGOperation::Clear: return WriteMemoryFile("", 0);
    case EGOperation::Set: return WriteMemoryFile(value, length);
  }
  return 0;
}

// :EGWHY: start-up could open the file to edit only for reading after an EB
// that failed. The warning says why the output was refused: -1 when it can,
// 0 when the reason is not known.
Result WarnInputOnlyWithReason() {
  const char* reason = OutputRefusal();
  WarnInputOnly(reason);
  return PushNumber(reason != nullptr ? -1 : 0);
}

}  // namespace

EGKeyword ClassifyEGKeyword(const unsigned char* text, std::size_t length) {
  if (length < 3) return EGKeyword::None;
  for (const KeywordName& k : KeywordNames) {
    if (SameLetters(text, k.Letters)) return k.Keyword;
  }
  return EGKeyword::None;
}

int AccessStartupVariable(EGKeyword keyword, EGOperation operation, const char* value, std::size_t length) {
  if (keyword == EGKeyword::MemoryFile) return AccessMemoryFile(operation, value, length);
  const char* name = VariableName(keyword);
  if (name == nullptr) return 0;
  switch (operation) {
    case EGOperation::Get: return GetVariable(name);
    case EGOperation::Clear: return RemoveEditorVariable(name) == 0 ? -1 : 0;
    case EGOperation::Set: return SetVariable(name, value, length);
  }
  return 0;
}

Result AnswerColonEG(unsigned char* text, std::size_t length) {
  ClearArguments();
  const EGKeyword keyword = ClassifyEGKeyword(text, length);
  if (keyword == EGKeyword::None) return PushNumber(0);
  if (keyword == EGKeyword::StartupFile) return length == 3 ? AnswerStartupFile() : PushNumber(0);
  if (keyword == EGKeyword::InputOnly) return length == 3 ? WarnInputOnlyWithReason() : PushNumber(0);
  if (length == 3) return PushNumber(AccessStartupVariable(keyword, EGOperation::Get, nullptr, 0));
  if (length == 4) {
    if (text[3] != ' ') return PushNumber(0);
    return PushNumber(AccessStartupVariable(keyword, EGOperation::Clear, nullptr, 0));
  }
  text[length] = '\0';
  const char* value = reinterpret_cast<const char*>(text + 4);
  return PushNumber(AccessStartupVariable(keyword, EGOperation::Set, value, length - 4));
}
