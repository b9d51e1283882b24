// Catches the terminal writes of the code under test through the typeout
// seam, one element per write, and puts back the flags the tests change.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/command_text.h"
#include "base/mode_flags.h"
#include "terminal/terminal.h"

class TerminalTest : public testing::Test {
 protected:
  void SetUp() override {
    Writes().clear();
    TerminalSinkForTests = &Collect;
    savedFlags_ = ModeFlags;
    ModeFlags.ET = InitialET;
    ModeFlags.EU = -1;
    ModeFlags.EH = 0;
    Command.AbortFlag = false;
  }
  void TearDown() override {
    TerminalSinkForTests = nullptr;
    ModeFlags = savedFlags_;
    Command.AbortFlag = false;
  }

  static std::vector<std::string>& Writes() {
    static std::vector<std::string> writes;
    return writes;
  }
  // Everything written since the last call, joined.
  static std::string Output() {
    std::string joined;
    for (const std::string& write : Writes()) joined += write;
    Writes().clear();
    return joined;
  }
  // The text with each CR LF made the line end the editor types of its own
  // for the standard output these tests run with.
  static std::string OwnLines(std::string text) {
    if (LineEndsAreCrLf()) return text;
    for (std::size_t at = text.find("\r\n"); at != std::string::npos; at = text.find("\r\n", at)) text.erase(at, 1);
    return text;
  }
  static const unsigned char* Bytes(const std::string& text) {
    return reinterpret_cast<const unsigned char*>(text.data());
  }

 private:
  static void Collect(const void* bytes, std::size_t count) {
    Writes().emplace_back(static_cast<const char*>(bytes), count);
  }
  ModeFlagWords savedFlags_{};
};
