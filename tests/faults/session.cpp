// Running a sweep's session and cutting its output into pieces.
#include "faults/session.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "support/directory_entries.h"
#include "support/scratch_directory.h"
#include "support/whole_files.h"

namespace fs = std::filesystem;

namespace sweep {

namespace {

// The echo of a command string: ESC shows as $, a control character other
// than a line end or a tab as ^ and its letter, every other byte as itself.
std::string Echo(const std::string& keys) {
  std::string echo;
  for (const char c : keys) {
    if (c == '\033') {
      echo += '$';
    } else if (c >= 0 && c < ' ' && c != '\n' && c != '\r' && c != '\t') {
      // Adding '@' (64) turns a control code into its letter: \x01 becomes ^A and a form feed (12)
      // becomes ^L.
      echo += {'^', static_cast<char>(c + '@')};
    } else {
      echo += c;
    }
  }
  return echo;
}

// Every entry with its permission bits, and the bytes of a regular file.
std::map<std::string, FileState> ListFiles(const fs::path& directory) {
  std::map<std::string, FileState> files;
  for (const auto& [name, entry] : EntriesIn(directory)) {
    // The status of the entry itself, not of what a symbolic link points to, so a link counts as
    // not regular and gets empty bytes.
    const fs::file_status status = entry.symlink_status();
    const bool regular = status.type() == fs::file_type::regular;
    files[name] = {regular ? ReadWholeFile(entry.path()) : "", static_cast<unsigned>(status.permissions()) & 07777u};
  }
  return files;
}

}  // namespace

std::vector<std::string> CommandStrings(const Session& session) {
  // The probe comes first and again after each step, so step k is string 2k+1 and its output is
  // piece 2k+2 of OutputPieces; the sweeps compute a step's number from that order.
  std::vector<std::string> strings{session.Probe};
  for (const Step& step : session.Steps) {
    strings.push_back(step.Keys);
    strings.push_back(session.Probe);
  }
  strings.push_back(CheckKeys);
  return strings;
}

SessionRun RunSession(const Session& session, const Environment& extra, const std::string& countVariable) {
  const ScratchDirectory scratch("sweep");
  const ScratchDirectory state("state");
  const fs::path& directory = scratch.Path();
  // The counts file lies beside the scratch directory, not in it, so ListFiles does not report it
  // as a file the session left. It must therefore be removed by hand below.
  const fs::path counts = directory.string() + ".counts";
  WriteFiles(directory, session.Files);
  if (session.Files.count("VINK.INI") != 0) AllowStartupFileIn(directory.string(), state.Path().string());
  Environment variables{{"XDG_STATE_HOME", state.Path().string()}};
  variables.insert(variables.end(), session.Variables.begin(), session.Variables.end());
  variables.insert(variables.end(), extra.begin(), extra.end());
  // An exit status of its own for sanitizer reports lets SanitizerReported tell them from the
  // program's own status 1.
  variables.emplace_back("ASAN_OPTIONS", "detect_leaks=1:exitcode=" + std::to_string(SanitizerStatus));
  if (!countVariable.empty()) variables.emplace_back(countVariable, counts.string());
  std::string input;
  for (const std::string& keys : CommandStrings(session)) input += keys;
  const RunResult result = RunProgramIn(directory.string(), input, variables, session.Arguments, 30);
  SessionRun run{result.Output, result.Error, result.Status, result.TimedOut, ListFiles(directory), ""};
  if (!countVariable.empty()) run.Counts = ReadWholeFile(counts);
  fs::remove(counts);
  return run;
}

// Looks for each echo, with its prompt, only after the one before it, so repeated probes match in
// turn. Output "hi\n*Z=$$5\n*" with the one string "Z=" and two ESC gives "hi\n" and "5\n*".
std::vector<std::string> OutputPieces(const std::string& output, const std::vector<std::string>& strings) {
  std::vector<std::string> pieces;
  std::size_t start = 0;
  for (const std::string& keys : strings) {
    const std::string echo = std::string("*").append(Echo(keys));
    const std::size_t found = output.find(echo, start);
    // A missing echo means the program stopped reading; the rest becomes the last piece, and fewer
    // than strings.size() + 1 pieces tell the caller so.
    if (found == std::string::npos) break;
    pieces.push_back(output.substr(start, found - start));
    start = found + echo.size();
  }
  pieces.push_back(output.substr(start));
  return pieces;
}

// A piece that only one side has counts as a difference, so the index can equal run.size(); check
// it before indexing.
std::optional<std::size_t> FirstDifference(const std::vector<std::string>& reference,
                                           const std::vector<std::string>& run) {
  for (std::size_t k = 0; k < reference.size() || k < run.size(); ++k) {
    if (k >= reference.size() || k >= run.size() || reference[k] != run[k]) return k;
  }
  return std::nullopt;
}

bool SanitizerReported(const SessionRun& run) {
  // The texts are searched too, because an undefined-behaviour report by default lets the program
  // run on to its usual status.
  return run.Status == SanitizerStatus || run.Error.find("Sanitizer") != std::string::npos ||
         run.Error.find("runtime error") != std::string::npos;
}

void CheckEndedOnItsOwn(const SessionRun& run) {
  // A failed ASSERT only leaves this function, so callers wrap the call in ASSERT_NO_FATAL_FAILURE
  // to stop as well.
  ASSERT_FALSE(run.TimedOut);
  ASSERT_NE(run.Status, -1) << "ended by a signal; standard error:\n" << run.Error;
  ASSERT_FALSE(SanitizerReported(run)) << run.Error;
}

// Only a question mark that begins a line counts, not one within a line of text.
bool HoldsError(const std::string& piece) { return piece.starts_with("?") || piece.find("\n?") != std::string::npos; }

bool HasLine(const std::string& piece, const std::string& line) { return piece.find(line + "\n") != std::string::npos; }

}  // namespace sweep
