// What a directory holds after a run, as the tests compare it: every entry
// of the directory and of its subdirectories but the runner's own standard
// streams (.stdin, .stdout, .stderr), named by its path from the directory, a
// subdirectory with a "/" after its name. Links are not followed.
#pragma once

#include <filesystem>
#include <map>
#include <string>

inline bool IsRunnerFile(const std::string& name) { return name == ".stdin" || name == ".stdout" || name == ".stderr"; }

inline std::map<std::string, std::filesystem::directory_entry> EntriesIn(const std::filesystem::path& directory) {
  std::map<std::string, std::filesystem::directory_entry> entries;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(directory)) {
    const std::string name = entry.path().lexically_relative(directory).string();
    if (IsRunnerFile(name)) continue;
    std::error_code unfollowed;
    const bool isDirectory = entry.symlink_status(unfollowed).type() == std::filesystem::file_type::directory;
    entries.emplace(isDirectory ? name + "/" : name, entry);
  }
  return entries;
}
