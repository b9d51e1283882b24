// Terminal output: every byte the editor shows passes through ZOutByte or
// ZDspBf; EchoChar and TypeText add the visible notation of characters.
#pragma once

#include <cstddef>
#include <cstdint>

constexpr std::size_t NumberBufferSize = 13;
constexpr char DigitTable[] = "0123456789ABCDEF";

struct TerminalOutputState {
  unsigned char* NumberBuffer = nullptr;  // filled by FormatNumber
  std::size_t NumberLength = 0;           // write position after FormatNumber
  bool TerminalWriteFailed = false;       // set once a terminal write has failed
  bool ScriptTypeout = false;             // a type-out command of the user's is typing
  bool StartUpMacroRuns = false;          // the start-up macro runs: its typeout is its messages
};

extern TerminalOutputState TerminalOut;

// Test seam: while set, every terminal write is handed to it whole instead of
// reaching the output stream.
using TerminalSink = void (*)(const void* bytes, std::size_t count);
extern TerminalSink TerminalSinkForTests;

// While one lives, what is typed by a type-out command (T, V, =, ^A, ^T,
// ^L) is, when `asked` by the user's commands, theirs, and goes to standard
// output even once that carries an output file's data; else it is the
// editor's own.
class ScriptTypeout {
 public:
  explicit ScriptTypeout(bool asked);
  ~ScriptTypeout();
  ScriptTypeout(const ScriptTypeout&) = delete;
  ScriptTypeout& operator=(const ScriptTypeout&) = delete;

 private:
  bool outer;
};
// True while what the editor types goes to standard error: standard output
// has carried an output file in this run and no type-out command is typing.
bool OwnTextGoesToErrors();
// Writes to the terminal output stream, or to standard error while the
// editor's own text goes there; returns the number of bytes taken.
std::size_t Zfwrite(const void* bytes, std::size_t count);
void ZOutByte(unsigned char byte);
void ZDspBf(const void* bytes, std::size_t count);
// Makes the output visible before a key is read; a failure ends the program.
void ZFlush();
// The editor's own line end: CR LF at a terminal, LF alone where the
// output it goes to (standard output, or standard error) is a pipe or a file.
bool LineEndsAreCrLf();
void TypeLineEnd();
// Types a text of the editor's own whose line ends are written CR LF (or
// LF CR): as it is at a terminal, each of them one LF elsewhere.
void TypeOwnText(const char* text, std::size_t length);
// The line end at the exit, which leaves the cursor at the start of a fresh
// row; a pipe or a file gets nothing of the editor's own at the end.
void TypeClosingLineEnd();
// The editor's notation for a byte that must be seen as itself: ESC as $,
// another control character as ^ and a letter (DEL as ^?), a byte 128..255
// in brackets as two hexadecimal digits, anything else as it is. Writes at
// most VisibleFormSize bytes to `out` and returns their count.
constexpr std::size_t VisibleFormSize = 4;
std::size_t VisibleForm(unsigned char c, unsigned char* out);
void EchoChar(unsigned char c);
void TypeText(const unsigned char* start, const unsigned char* end);
// The echo of a typed key, and the retyping of keys typed before: as
// EchoChar and TypeText show them, but with the `$` of an ESC in standout
// where the terminal has it, so that it differs from a typed `$`.
void EchoKey(unsigned char c);
void RetypeKeys(const unsigned char* start, const unsigned char* end);
void FormatNumber(int32_t value, int radix);
