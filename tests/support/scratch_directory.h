// A fresh directory under /tmp for one test to work in, named after a word
// ("/tmp/vinkx-WORD-XXXXXX"), and removed with everything in it when the
// object goes. A directory that cannot be made is an error thrown at once, so
// no test runs without its directory.
#pragma once

#include <stdlib.h>

#include <filesystem>
#include <stdexcept>
#include <string>

class ScratchDirectory {
 public:
  explicit ScratchDirectory(const std::string& word) {
    std::string pattern = "/tmp/vinkx-" + word + "-XXXXXX";
    if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("no scratch directory " + pattern);
    path_ = pattern;
  }
  ~ScratchDirectory() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  ScratchDirectory(const ScratchDirectory&) = delete;
  ScratchDirectory& operator=(const ScratchDirectory&) = delete;

  const std::filesystem::path& Path() const { return path_; }

 private:
  std::filesystem::path path_;
};
