// A fresh edit buffer and search string for each test, the terminal output
// caught, and helpers that set the search string and a command text and mark
// the bytes outside the text.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "base/command_text.h"
#include "base/macro_stack.h"
#include "base/mode_flags.h"
#include "base/search_string.h"
#include "buffer/buffer_fixture.h"
#include "core/core_state.h"
#include "core/loops.h"
#include "terminal/terminal.h"

class SearchTest : public BufferTest {
 protected:
  void SetUp() override {
    BufferTest::SetUp();
    TerminalSinkForTests = [](const void*, std::size_t) {};
    savedFlags_ = ModeFlags;
    ModeFlags.CtrlX = 0;
    ModeFlags.ED = 0;
    savedString_ = SearchArea.SearchString;
    SearchArea.SearchString = string_;
    SearchArea.SearchStringLength = 0;
    SearchArea.TextCaseMode = 1;
    Command.TraceMode = false;
  }
  void TearDown() override {
    SearchArea.SearchString = savedString_;
    SearchArea.SearchStringLength = 0;
    ModeFlags = savedFlags_;
    TerminalSinkForTests = nullptr;
    BufferTest::TearDown();
  }

  static void SetSearchString(const std::string& pattern) {
    ASSERT_LT(pattern.size(), SearchStringSize);
    std::memcpy(SearchArea.SearchString, pattern.data(), pattern.size());
    SearchArea.SearchStringLength = pattern.size();
  }
  // Fills the gap and the free area after the text with a byte that no test
  // text holds, so that a scan that reads outside the text sees it and goes
  // wrong.
  static void PoisonOutsideText() {
    std::memset(EditBuffer.Block + EditBuffer.GapStart, 0, static_cast<std::size_t>(GapSize()));
    std::memset(EditBuffer.Block + EditBuffer.TextEnd + 1, 0, static_cast<std::size_t>(FreeSize()));
  }
  // Points the command text at `text`, with the cursor on its first character.
  static void SetCommandText(const std::string& text) {
    const auto* start = reinterpret_cast<const unsigned char*>(text.data());
    BeginCommandText(start, start + text.size() - 1);
  }

 private:
  unsigned char string_[SearchStringSize] = {};
  unsigned char* savedString_ = nullptr;
  ModeFlagWords savedFlags_{};
};
