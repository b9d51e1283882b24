// A fresh edit buffer for each test, and helpers that fill it and read it
// back through the buffer's own operations.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "buffer/edit_buffer.h"
#include "core/core_state.h"
#include "core/dispatch.h"
#include "core/expression.h"
#include "errors/errors.h"
#include "host/host.h"

class BufferTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(AllocateEditBuffer());
    EditBuffer.LastStringLength = 0;
    Errors.LastError = -1;
    BeginCommandText(nullptr, nullptr);
  }
  void TearDown() override {
    HostFailAllocationAfter(0);
    ReleaseEditBuffer();
  }

  static Result Insert(const std::string& text) {
    return InsertText(reinterpret_cast<const unsigned char*>(text.data()), text.size());
  }
  // The whole text, positions 0 .. Z-1.
  static std::string Text() {
    std::string text;
    for (int32_t p = 0; p < TextSize(); ++p) text += static_cast<char>(CharAt(p));
    return text;
  }
  // Puts the text in the buffer with the pointer at `dot`.
  static void Load(const std::string& text, int32_t dot) {
    EmptyText();
    ASSERT_TRUE(Insert(text).Done());
    MoveGap(dot - TextSize());
  }
};
