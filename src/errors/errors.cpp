// Showing an error: the message line is assembled in a fixed area of
// MessageLineSize bytes, which no insertion can overrun, and typed at the
// verbosity the EH flag asks for; the code shown becomes LastError.
#include "errors/errors.h"

#include <algorithm>
#include <cstring>

#include "base/command_text.h"
#include "base/macro_stack.h"
#include "base/mode_flags.h"
#include "terminal/terminal.h"

// Turns an error code, with or without inserted bytes, into a typed message. ReportError copies
// the table text as it stands; the char and string variants reduce their argument to a byte range
// for ReportErrorWithRange, which has AssembleMessageLine build the line. Both paths end in
// EmitErrorMessage, which types it and sets the shared LastError.
ErrorState Errors;

namespace {

constexpr char CutMark[] = "...";
constexpr std::size_t CutMarkLength = sizeof CutMark - 1;

const char* ControlName(unsigned char c) {
  switch (c) {
    case 0: return "<NUL>";
    case 9: return "<TAB>";
    case 10: return "<LF>";
    case 11: return "<VT>";
    case 12: return "<FF>";
    case 13: return "<CR>";
    case 27: return "<ESC>";
    default: return nullptr;
  }
}

std::size_t FormLength(unsigned char c) {
  char form[MaxMessageCharForm];
  return static_cast<std::size_t>(FormatMessageChar(c, form) - form);
}

bool InsertionFits(const unsigned char* first, const unsigned char* end, std::size_t room) {
  std::size_t total = 0;
  for (const unsigned char* p = first; p < end; ++p) {
    total += FormLength(*p);
    // Stops early, so a very long range is not measured to its end.
    if (total > room) return false;
  }
  return true;
}

// Appends the visible forms of first .. end-1, at most room characters; when
// they do not all fit, as many whole forms as leave space for the cut mark.
char* AppendInsertion(char* out, const unsigned char* first, const unsigned char* end, std::size_t room) {
  const bool cut = !InsertionFits(first, end, room);
  // Cannot wrap below zero, because the table's length limit keeps room at 62 or more. For FNF
  // room is 128 - 2 - 22 - 1 = 103, so a name of 110 letters shows 100 of them and "...".
  const std::size_t limit = cut ? room - CutMarkLength : room;
  char* const stop = out + limit;
  for (const unsigned char* p = first; p < end; ++p) {
    char form[MaxMessageCharForm];
    const std::size_t length = static_cast<std::size_t>(FormatMessageChar(*p, form) - form);
    // A form is never split: with two places left, "<ESC>" is dropped whole.
    if (length > static_cast<std::size_t>(stop - out)) break;
    out = std::copy_n(form, length, out);
  }
  return cut ? std::copy_n(CutMark, CutMarkLength, out) : out;
}

}  // namespace

char* FormatMessageChar(unsigned char c, char* position) {
  if (const char* name = ControlName(c)) {
    const std::size_t length = std::strlen(name);
    return std::copy_n(name, length, position);
  }
  // Control characters without a name: 1 becomes "<^A>", as 1 + 64 is 'A'.
  if (c < 32) {
    *position++ = '<';
    *position++ = '^';
    *position++ = static_cast<char>(c + 64);
    *position++ = '>';
  } else if (c < 127) {
    *position++ = static_cast<char>(c);
  } else {
    *position++ = '[';
    *position++ = DigitTable[c >> 4];
    *position++ = DigitTable[c & 15];
    *position++ = ']';
  }
  return position;
}

std::size_t AssembleMessageLine(ErrorCode code, const unsigned char* first, const unsigned char* end, char* line) {
  const char* text = ErrorText(code);
  const char* percent = std::strchr(text, '%');
  // Skips both characters of "%s", but only the "%" when something else follows it.
  const char* rest = percent == nullptr ? "" : percent + (percent[1] == 's' ? 2 : 1);
  const std::size_t prefix = percent == nullptr ? std::strlen(text) : static_cast<std::size_t>(percent - text);
  const std::size_t suffix = std::strlen(rest);
  // The line holds "?", the table text without "%s", the insertion and a NUL.
  const std::size_t room = MessageLineSize - 2 - prefix - suffix;
  char* out = line;
  *out++ = '?';
  out = std::copy_n(text, prefix, out);
  out = AppendInsertion(out, first, end, room);
  out = std::copy_n(rest, suffix, out);
  *out = '\0';
  return static_cast<std::size_t>(out - line);
}

void EmitErrorMessage(ErrorCode code, const char* line) {
  int level = ModeFlags.EH & EhVerbosityMask;
  // Verbosity bits of 0 mean the same as level 2, the whole line without the explanation.
  if (level == 0) level = 2;
  const std::size_t length = std::strlen(line);
  // Level 1 types just "?" and the mnemonic, as in "?FNF".
  ZDspBf(line, level == 1 ? std::min<std::size_t>(length, 4) : length);
  if (level == 3) ShowExplanation(code);
  TypeLineEnd();
  if (FlagBit(ModeFlags.EH, EhShowCommand)) ShowErroneousCommand();
  Errors.LastError = code;
}

void ReportError(ErrorCode code) {
  char line[MessageLineSize];
  line[0] = '?';
  // Fits, since "?", at most 64 characters and the NUL need 66 of the 128 bytes.
  std::strcpy(line + 1, ErrorText(code));
  EmitErrorMessage(code, line);
}

void ReportErrorWithChar(ErrorCode code, unsigned char c) { ReportErrorWithRange(code, &c, &c + 1); }

void ReportErrorWithString(ErrorCode code, const char* text) {
  if (text == nullptr) text = "";
  const auto* first = reinterpret_cast<const unsigned char*>(text);
  ReportErrorWithRange(code, first, first + std::strlen(text));
}

void ReportErrorWithRange(ErrorCode code, const unsigned char* first, const unsigned char* end) {
  char line[MessageLineSize];
  AssembleMessageLine(code, first, end, line);
  EmitErrorMessage(code, line);
}

// Depth 0 already counts as inside a macro; only a negative depth is top level.
void ReportUnterminated() { ReportError(Macros.MacroDepth < 0 ? UTC : UTM); }

void ShowExplanation(int code) {
  TypeLineEnd();
  // A code such as the initial LastError of -1 types only the line end.
  if (code < 0 || code >= ErrorCodeCount) return;
  for (const char* line = ErrorExplanation(static_cast<ErrorCode>(code)); *line != '\0';) {
    // Not null, because the table check makes every non-empty explanation end in "\n".
    const char* lineEnd = std::strchr(line, '\n');
    ZDspBf(line, static_cast<std::size_t>(lineEnd - line));
    TypeLineEnd();
    line = lineEnd + 1;
  }
}

void ShowErroneousCommand() {
  // Without command text before the cursor, only the "?" is typed.
  if (Command.CommandStart != nullptr && Command.CommandCursor > Command.CommandStart)
    TypeText(Command.CommandStart, Command.CommandCursor);
  ZOutByte('?');
  TypeLineEnd();
}
