// Reading the end-to-end case tables (the format is described in CASES.md)
// and running one case against the real program.
#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <utility>
#include <vector>

// A file in the case's directory: its bytes and, when not 0, its mode.
struct CaseFile {
  std::string Bytes;
  unsigned Mode = 0;
};
using CaseFiles = std::map<std::string, CaseFile>;

struct EndToEndCase {
  std::string File;  // the table it comes from
  int Line = 0;      // line of its "case:" entry
  std::string Name;
  std::string Input;
  std::string Output;
  std::string Error;
  bool CheckError = false;
  int Status = 0;
  std::vector<std::pair<std::string, std::string>> Environment;
  std::vector<std::string> Arguments;         // args: the program's arguments
  CaseFiles Before;                           // written into the directory before the run
  std::map<std::string, std::string> After;   // after: the bytes a file must hold
  std::map<std::string, std::string> Copies;  // copy: a file must hold another's bytes before
  std::vector<std::string> Absent;            // absent: files that must be gone
  bool CheckFiles = false;                    // any file field given
};

// The directory a case expects after its run: the files before, changed by
// its after:, copy: and absent: fields, and nothing else.
std::map<std::string, std::string> ExpectedFiles(const EndToEndCase& c);

struct RunResult {
  std::string Output;
  std::string Error;
  int Status = -1;  // exit status, or -1 when the program did not exit normally
  bool TimedOut = false;
  std::map<std::string, std::string> Files;  // the directory's files after the run, by name
};

// Decodes the escapes of a byte field; throws std::runtime_error on a bad escape.
std::string DecodeBytes(const std::string& field);
// Shows bytes in the notation of the tables, so that a failure reads like a case.
std::string EncodeBytes(const std::string& bytes);

// The cases of a table with their escapes checked; the byte fields (input,
// output, error, files before and after) stay in the table's notation until
// DecodeCase, so that reading every table to name its cases stays cheap.
std::vector<EndToEndCase> ReadCaseTable(const std::string& path);
void DecodeCase(EndToEndCase& c);

// Runs the program in a fresh temporary directory with the given input,
// environment additions and arguments, and a time limit in seconds. The run
// keeps its state in a fresh directory of its own (XDG_STATE_HOME), where a
// VINK.INI among the files is allowed first.
RunResult RunProgram(const std::string& input, const std::vector<std::pair<std::string, std::string>>& environment,
                     const std::vector<std::string>& arguments, int timeoutSeconds, const CaseFiles& files = {});
// Writes the files into the directory, the subdirectories their names hold
// first, each with its mode when one is given.
void WriteFiles(const std::filesystem::path& directory, const CaseFiles& files);
// Runs vinkx --allow-ini in the directory with that state directory; throws
// when the program does not allow the file.
void AllowStartupFileIn(const std::string& directory, const std::string& stateDirectory);
// Runs the program in an existing directory, which keeps its files afterwards
// (the runner's own .stdin, .stdout and .stderr removed).
RunResult RunProgramIn(const std::string& directory, const std::string& input,
                       const std::vector<std::pair<std::string, std::string>>& environment,
                       const std::vector<std::string>& arguments, int timeoutSeconds);
// Reads one of the file fields (file, mode, after, copy, absent) into the case.
void ApplyFileField(EndToEndCase& c, const std::string& key, const std::string& value);
