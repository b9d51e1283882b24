// Whole files read and written byte for byte, for tests that set up files
// before a run and look at them afterwards. A file that cannot be read reads
// as empty.
#pragma once

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

inline std::string ReadWholeFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

inline void WriteWholeFile(const std::filesystem::path& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary);
  out << bytes;
}

// Writes a fresh file beside the path and renames it over the path, as
// another program saves its new version: the name then leads to another
// file, and another name of the old file keeps the old bytes.
inline void ReplaceWholeFile(const std::filesystem::path& path, const std::string& bytes) {
  const std::filesystem::path fresh = path.string() + ".fresh";
  WriteWholeFile(fresh, bytes);
  std::filesystem::rename(fresh, path);
}
