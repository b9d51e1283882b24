// EN: with a name it sets the pattern of a directory search; without one it
// delivers the next file the pattern matches into FileNameBuffer, from where
// ER, EB, G* and ^EQ* take it. Names and the pattern keep their case, so that
// every name delivered opens on a case-sensitive file system.
#include "files/directory_search.h"

#include <cstring>

#include "core/expression.h"
#include "errors/errors.h"
#include "files/file_commands.h"

DirectoryMatchListState DirectoryMatchList;

namespace {

constexpr std::size_t ListGrowth = 5200;

DirectoryMatchListState& Search = DirectoryMatchList;

void ReleaseList() {
  FreeBlock(Search.List);
  Search.List = nullptr;
  Search.Size = Search.Fill = Search.Cursor = 0;
}

// Room for a name of `length` bytes, its terminator and the empty name that
// ends the list.
bool MakeRoomForName(std::size_t length) {
  const std::size_t wanted = length + 2;
  if (Search.List != nullptr && Search.Size - Search.Fill >= wanted) return true;
  const std::size_t size = Search.Size + (wanted > ListGrowth ? wanted : ListGrowth);
  void* grown = ResizeBlock(Search.List, size);
  if (grown == nullptr) return false;
  Search.List = static_cast<char*>(grown);
  Search.Size = size;
  return true;
}

// A match that FileNameBuffer cannot hold is left out: no file command
// could take that name.
bool AppendMatch(const char* name, std::size_t length) {
  if (length > FileNameCapacity) return true;
  if (!MakeRoomForName(length)) return false;
  std::memcpy(Search.List + Search.Fill, name, length);
  Search.Fill += length;
  Search.List[Search.Fill++] = '\0';
  return true;
}

// Asks the host for every match at once; the list ends with an empty name.
Result BuildMatchList() {
  Search.State = DirectorySearchState::Started;
  if (Search.PatternLength == 0) return Success();
  if (HostFindFiles(Search.Pattern, Search.PatternLength, AppendMatch) < 0) {
    ReleaseList();
    Search.State = DirectorySearchState::Failed;
    return Fail(MEM);
  }
  if (Search.List != nullptr) Search.List[Search.Fill++] = '\0';
  return Success();
}

void DeliverName() {
  const char* name = Search.List + Search.Cursor;
  const std::size_t length = std::strlen(name);
  std::memcpy(FileName.FileNameBuffer, name, length);
  FileName.FileNameLength = length;
  Search.Cursor += length + 1;
}

}  // namespace

void SetDirectoryPattern() {
  ReleaseList();
  Search.State = DirectorySearchState::NotStarted;
  std::memcpy(Search.Pattern, FileName.FileNameBuffer, FileName.FileNameLength);
  Search.Pattern[FileName.FileNameLength] = '\0';
  Search.PatternLength = FileName.FileNameLength;
}

DirectoryMatch NextDirectoryMatch() {
  if (Search.State == DirectorySearchState::Failed) return DirectoryMatch::NoMore;
  if (Search.State == DirectorySearchState::NotStarted && !BuildMatchList().Done()) return DirectoryMatch::Failed;
  if (Search.List != nullptr && Search.List[Search.Cursor] == '\0') ReleaseList();
  if (Search.List == nullptr) return DirectoryMatch::NoMore;
  DeliverName();
  return DirectoryMatch::Found;
}

void ReleaseDirectoryMatchList() { ReleaseList(); }

Result CmdEN() {
  if (Result r = BuildFileName(); !r.Done()) return r;
  const bool colon = (Core.ModifierFlags & ColonFlag) != 0;
  if (FileName.FileNameLength != 0) {
    SetDirectoryPattern();
    ClearArguments();
    return Success();
  }
  const DirectoryMatch answer = NextDirectoryMatch();
  if (answer == DirectoryMatch::Failed) return Failure();
  ClearArguments();
  if (answer == DirectoryMatch::Found) return colon ? PushNumber(-1) : Success();
  return colon ? PushNumber(0) : FailWithString(FNF, "");
}
