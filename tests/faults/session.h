// A session for the fault sweeps: the command strings of a scenario, each
// followed by a probe that types the state it leaves, run by the real
// program in a fresh directory, and its output cut back into one piece per
// command string, so that a sweep can find the command string a failure hit.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "support/case_table.h"

namespace sweep {

using Environment = std::vector<std::pair<std::string, std::string>>;

// A command string of a scenario and the probe outputs it may leave when it
// fails besides the one it found: a command that fails half done (a replace
// whose deletion stands) names what it leaves.
struct Step {
  std::string Keys;
  std::vector<std::string> AlsoLeaves{};
};

struct Session {
  CaseFiles Files{};                     // written into the directory before the run
  std::vector<std::string> Arguments{};  // the program's arguments
  Environment Variables{};               // set for the run
  std::vector<Step> Steps{};
  std::string Probe{};  // a command string that types the state
};

// The command string that ends every session: the editor still computes.
inline constexpr char CheckKeys[] = "1+2=\033\033";
inline constexpr char CheckOutput[] = "3\n";

// A file after the run: its bytes and its permission bits.
struct FileState {
  std::string Bytes;
  unsigned Mode = 0;
  bool operator==(const FileState&) const = default;
};

struct SessionRun {
  std::string Output;
  std::string Error;
  int Status = -1;  // exit status, or -1 when a signal ended the program
  bool TimedOut = false;
  std::map<std::string, FileState> Files;  // the directory's files after the run
  std::string Counts;                      // what the counting switch wrote, if one was set
};

// The command strings of the session in the order typed: the probe, then
// each step followed by the probe, then the check.
std::vector<std::string> CommandStrings(const Session& session);

// Runs the session with the extra variables; countVariable, when not empty,
// names a counting switch whose file is read back into Counts. Sanitizer
// reports, leaks included, end the program with status SanitizerStatus.
inline constexpr int SanitizerStatus = 86;
SessionRun RunSession(const Session& session, const Environment& extra, const std::string& countVariable = "");

// The output of each command string: piece 0 is what start-up typed before
// the first prompt, piece k + 1 what the k-th command string typed after its
// echo. A run that stopped early yields fewer pieces.
std::vector<std::string> OutputPieces(const std::string& output, const std::vector<std::string>& strings);

// The first piece in which two runs differ, or none.
std::optional<std::size_t> FirstDifference(const std::vector<std::string>& reference,
                                           const std::vector<std::string>& run);

// Whether the sanitizers reported anything on the run.
bool SanitizerReported(const SessionRun& run);

// Fails the test, fatally, unless the run ended by itself: in its time, not
// by a signal, with no sanitizer report. Called in ASSERT_NO_FATAL_FAILURE.
void CheckEndedOnItsOwn(const SessionRun& run);

// Whether the piece holds an error message: a line that begins with "?".
bool HoldsError(const std::string& piece);

// Whether the piece holds the message line, ended by CR LF; a message may
// follow what a command typed on the same line.
bool HasLine(const std::string& piece, const std::string& line);

}  // namespace sweep
