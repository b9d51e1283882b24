// Reading the end-to-end case tables (the format is described in CASES.md)
// and running one case against the real program.
#pragma once

#include <string>
#include <utility>
#include <vector>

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
};

struct RunResult {
  std::string Output;
  std::string Error;
  int Status = -1;        // exit status, or -1 when the program did not exit normally
  bool TimedOut = false;
};

// Decodes the escapes of a byte field; throws std::runtime_error on a bad escape.
std::string DecodeBytes(const std::string& field);
// Shows bytes in the notation of the tables, so that a failure reads like a case.
std::string EncodeBytes(const std::string& bytes);

std::vector<EndToEndCase> ReadCaseTable(const std::string& path);

// Runs the program in a fresh temporary directory with the given input,
// environment additions and arguments, and a time limit in seconds.
RunResult RunProgram(const std::string& input,
                     const std::vector<std::pair<std::string, std::string>>& environment,
                     const std::vector<std::string>& arguments, int timeoutSeconds);
