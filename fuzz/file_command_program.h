// The programs of the file-command target: input bytes read as a sequence of
// file and page commands on a small set of names, so that the commands meet
// real files, and written out as command strings.
#pragma once

#include <cstddef>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

struct FileCommandProgram {
  std::vector<std::string> CommandStrings;  // each ends in ESC ESC
  std::set<std::string> WrittenNames;       // every name a command may write, backups included
};

// The names the commands are given; command files are only ever read.
const std::vector<std::string>& ProgramFileNames();
FileCommandProgram DecodeFileCommands(const uint8_t* data, std::size_t size);
