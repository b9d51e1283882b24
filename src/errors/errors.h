// Error reporting: the 55 codes with their messages and explanations, and the
// routines that show an error at the verbosity the EH flag asks for.
#pragma once

#include <cstddef>

#include "base/result.h"

// clang-format off
enum ErrorCode : int {
  ARG, BNI, DTB, FNF, ICE, IEC, IFC, IIA, ILL, ILN,
  IPA, IQC, IQN, IRA, ISA, ISS, IUC, MAP, MEM, NAB,
  NAC, NAE, NAP, NAQ, NAS, NAU, NCA, NFI, NFO, NYA,
  NYI, OFO, PDO, PES, POP, SNI, SRH, STL, TAG, UTC,
  UTM, XAB, YCA, IFE, SIC, SYS, UCD, UCI, UCO, UFI,
  UFO, URC, URE, URL, UWL,
  ErrorCodeCount
};
// clang-format on

constexpr std::size_t MessageLineSize = 128;
// Every table text is at most this long, so an insertion always has room.
constexpr std::size_t MaxTableTextLength = 64;
// The longest visible form of one character in a message ("<ESC>").
constexpr std::size_t MaxMessageCharForm = 5;

struct ErrorState {
  int LastError = -1;  // code of the last error shown, -1 when none
};

extern ErrorState Errors;

void ReportError(ErrorCode code);
void ReportErrorWithChar(ErrorCode code, unsigned char c);
void ReportErrorWithString(ErrorCode code, const char* text);
void ReportErrorWithRange(ErrorCode code, const unsigned char* first, const unsigned char* end);
// UTC at top level, UTM inside a macro.
void ReportUnterminated();

void ShowExplanation(int code);
void ShowErroneousCommand();

// The table text of a code: the mnemonic, three spaces and the message.
const char* ErrorText(ErrorCode code);
// The explanation of a code: its lines, each ended by "\n"; empty for none.
const char* ErrorExplanation(ErrorCode code);

// Writes the visible form of c at position; returns the position after it.
char* FormatMessageChar(unsigned char c, char* position);
// Builds "?", the table text and the bytes first .. end-1 in place of its
// "%s" into line (MessageLineSize bytes, NUL-terminated) and returns the
// length. An insertion too long for the line is cut and ends with "...".
std::size_t AssembleMessageLine(ErrorCode code, const unsigned char* first, const unsigned char* end, char* line);
// Types the line at the verbosity of EH and records the code as LastError.
void EmitErrorMessage(ErrorCode code, const char* line);

// Report and fail in one step: each returns the failure for the caller to pass up.
inline Result Fail(ErrorCode code) {
  ReportError(code);
  return Failure();
}
inline Result FailWithChar(ErrorCode code, unsigned char c) {
  ReportErrorWithChar(code, c);
  return Failure();
}
inline Result FailWithString(ErrorCode code, const char* text) {
  ReportErrorWithString(code, text);
  return Failure();
}
inline Result FailWithRange(ErrorCode code, const unsigned char* first, const unsigned char* end) {
  ReportErrorWithRange(code, first, end);
  return Failure();
}
inline Result FailUnterminated() {
  ReportUnterminated();
  return Failure();
}
