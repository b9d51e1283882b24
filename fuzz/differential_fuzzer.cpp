// Runs every input twice, once through the reference driver (one command
// character at a time through the command table) and once through the
// decoded form of each text, each time from the state of a fresh start-up, and
// stops the fuzzer when anything observable differs: the typeout, the result,
// the error position and the command typed up to it after each command
// string, the interrupt checks made, and at the end the buffer and pointer,
// the registers, the flags and the other values a later command could see.
// The first byte chooses the form and the failing file call as for the
// command-language target.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <span>
#include <string>

#include "base/command_text.h"
#include "base/file_name.h"
#include "base/mode_flags.h"
#include "base/search_string.h"
#include "buffer/edit_buffer.h"
#include "core/dispatch.h"
#include "core/expression.h"
#include "core/loops.h"
#include "errors/errors.h"
#include "files/command_files.h"
#include "files/directory_search.h"
#include "files/streams.h"
#include "fuzz/fuzz_host.h"
#include "fuzz/fuzz_session.h"
#include "fuzz/scratch.h"
#include "host/host.h"
#include "interpreter/interpreter.h"
#include "qregisters/qregisters.h"
#include "search/interrupt_poll.h"
#include "search/runs.h"
#include "terminal/terminal.h"

namespace {

std::string Typeout;

void Collect(const void* bytes, std::size_t count) { Typeout.append(static_cast<const char*>(bytes), count); }

template <typename T>
void Record(std::string& out, const T& value) {
  out.append(reinterpret_cast<const char*>(&value), sizeof value);
}

void RecordBytes(std::string& out, std::span<const unsigned char> bytes) {
  Record(out, bytes.size());
  out.append(bytes.begin(), bytes.end());
}

// What one command string leaves to be seen: its result, where it stopped,
// what the immediate ? would type, and the top level of the stacks.
void RecordRun(std::string& out, int result) {
  Record(out, result);
  Record(out, Command.CommandCursor - Command.CommandStart);
  Record(out, CommandBudget);
  if (result < 0) ShowErroneousCommand();
  Record(out, Core.ExprTop);
  for (int i = 0; i <= Core.ExprTop && i < ExprStackSize; ++i) Record(out, Core.ExprStack[i]);
  Record(out, Core.LoopTop);
  Record(out, Core.ModifierFlags);
  Record(out, Core.NumArg);
  Record(out, Core.MArg);
}

void RecordRegisters(std::string& out, const QRegister* set) {
  for (int i = 0; i < QRegisterCount; ++i) {
    RecordBytes(out, {set[i].TextStart, set[i].TextEnd});
    Record(out, set[i].Number);
  }
}

// The register selected last: a global one, a top-level local one, or one of
// a macro's own set, which is gone by now.
int SelectedRegister() {
  for (int i = 0; i < QRegisterCount; ++i) {
    if (QRegisters.CurrentQRegister == &QRegisters.GlobalQRegisters[i]) return i;
    if (QRegisters.CurrentQRegister == &QRegisters.TopLevelLocalQRegisters[i]) return QRegisterCount + i;
  }
  return QRegisters.CurrentQRegister == nullptr ? -1 : -2;
}

// The state a later command string could see.
void RecordState(std::string& out) {
  const TextPieceList text = TextPieces(0, TextSize());
  RecordBytes(out, text.Before);
  RecordBytes(out, text.After);
  RecordRegisters(out, QRegisters.GlobalQRegisters);
  RecordRegisters(out, QRegisters.TopLevelLocalQRegisters);
  Record(out, SelectedRegister());
  Record(out, QRegisters.QRegisterStackDepth);
  Record(out, ModeFlags);
  Record(out, Core.Radix);
  Record(out, Command.TraceMode);
  Record(out, Command.AbortFlag);
  Record(out, Errors.LastError);
  Record(out, EditBuffer.LastStringLength);
  Record(out, SearchArea.TextCaseMode);
  RecordBytes(out, {SearchArea.SearchString, SearchArea.SearchStringLength});
  RecordBytes(out, {FileName.FileNameBuffer, FileName.FileNameLength});
  Record(out, Streams.FormFeedFlag);
}

std::string Observe(bool decoded, const uint8_t* data, std::size_t size) {
  std::string out;
  DecodedDriverEnabled = decoded;
  Typeout.clear();
  TerminalSinkForTests = &Collect;
  try {
    ResetInterpreter();
    BeginScratchInput(data[0] >> 1);
    const auto record = [&out](int result) { RecordRun(out, result); };
    if (data[0] & 1) {
      RunAsMacro(data + 1, size - 1, record);
    } else {
      RunCommandStrings(data + 1, size - 1, record);
    }
    RecordState(out);
  } catch (const ProgramExit& exit) {
    Record(out, exit.Status);
    Record(out, CommandBudget);
    ReleaseAfterExit();
  }
  EndScratchInput();
  TerminalSinkForTests = nullptr;
  Record(out, Typeout.size());
  out += Typeout;
  return out;
}

std::string Printable(const std::string& bytes) {
  std::string out;
  for (const char c : bytes) {
    const auto u = static_cast<unsigned char>(c);
    if (u >= 32 && u < 127) {
      out += c;
    } else {
      char hex[5];
      std::snprintf(hex, sizeof hex, "\\x%02x", u);
      out += hex;
    }
  }
  return out;
}

[[noreturn]] void ReportDifference(const std::string& reference, const std::string& decoded) {
  std::size_t at = 0;
  while (at < reference.size() && at < decoded.size() && reference[at] == decoded[at]) ++at;
  std::fprintf(stderr, "the two execution paths differ at byte %zu of %zu / %zu of the record\n", at, reference.size(),
               decoded.size());
  const std::size_t from = at > 32 ? at - 32 : 0;
  std::fprintf(stderr, "reference: %s\ndecoded:   %s\n", Printable(reference.substr(from, 96)).c_str(),
               Printable(decoded.substr(from, 96)).c_str());
  std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::string reference = Observe(false, data, size);
  const std::string decoded = Observe(true, data, size);
  if (reference != decoded) ReportDifference(reference, decoded);
  return 0;
}
