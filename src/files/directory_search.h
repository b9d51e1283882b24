// The directory search of EN: a pattern set by EN with a name, and the list of
// the files it matches, delivered one name at a time into FileNameBuffer.
#pragma once

#include <cstddef>

#include "base/file_name.h"
#include "base/result.h"

enum class DirectorySearchState { NotStarted, Started, Failed };

struct DirectoryMatchListState {
  char Pattern[FileNameBufferSize] = "";  // terminated; empty until a pattern is set
  std::size_t PatternLength = 0;
  DirectorySearchState State = DirectorySearchState::NotStarted;
  // Consecutive terminated names ended by an empty one, or nullptr: no list.
  char* List = nullptr;
  std::size_t Size = 0;
  std::size_t Fill = 0;
  std::size_t Cursor = 0;  // the next name to deliver
};

extern DirectoryMatchListState DirectoryMatchList;

enum class DirectoryMatch { Found, NoMore, Failed };

// Forgets the list and takes the name in FileNameBuffer as the pattern; no
// directory is read yet.
void SetDirectoryPattern();
// Puts the next matching name into FileNameBuffer. The first call after a
// pattern was set asks the host for every match; no memory for the list is
// MEM, and the search answers NoMore until the next pattern.
DirectoryMatch NextDirectoryMatch();
// Exit-time cleanup: releases the list.
void ReleaseDirectoryMatchList();

Result CmdEN();
