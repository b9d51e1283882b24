// The terminal output stream: what reaches fd 1 and in which order, the
// cursor column counted from it, the cursor sequences, the bell on fd 2, and
// the stream staying failed after a failed write. Each case runs in a child
// process, whose fd 1 is a pipe, so the test program's own output is untouched.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "host/child_process.h"
#include "host/host.h"

namespace {

using host_test::ChildProcess;
using host_test::ExitedWith;
using host_test::Keyboard;

// Drops the count HostWrite returns; the cases that check it call HostWrite directly.
void Write(std::string_view text) { HostWrite(text.data(), text.size()); }

// The child reports a value on fd 2, where the test reads it.
void Report(long value) { std::fprintf(stderr, "%ld ", value); }

struct ColumnCase {
  const char* written;
  // Counted from 1, so an empty text at the left margin gives 1.
  int column;
};

TEST(OutputStream, CountsTheColumnFromTheLastLineEnd) {
  const ColumnCase cases[] = {
      {"", 1},   {"abc", 4},    {"ab\rx", 2},   {"ab\nxy", 3},    {"a\b\b\bz", 2},
      {"\b", 1}, {"\t\x1b", 3}, {"abc\r\n", 1}, {"a\bb\b\bc", 2},
  };
  std::string expected;
  for (const ColumnCase& c : cases) expected += std::to_string(c.column) + " ";
  ChildProcess child(Keyboard::Pipe, [&] {
    for (const ColumnCase& c : cases) {
      Write("\r");
      Write(c.written);
      Report(HostCursorColumn());
    }
    HostFlush();
  });
  ASSERT_TRUE(ExitedWith(child.WaitForExit(), 0));
  EXPECT_EQ(child.Err(), expected);
}

TEST(OutputStream, CursorSequencesKeepOrSetTheColumn) {
  ChildProcess child(Keyboard::Pipe, [] {
    Write("\rabcde");
    HostMoveCursorUp();
    Report(HostCursorColumn());
    HostMoveCursorToColumn(3);
    Report(HostCursorColumn());
    Write("x");
    Report(HostCursorColumn());
    HostMoveCursorToColumn(0);
    Report(HostCursorColumn());
    HostMoveCursorToColumn(123);
    Report(HostCursorColumn());
    Write("hi\n");
    Report(HostCursorColumn());
    HostFlush();
  });
  ASSERT_TRUE(ExitedWith(child.WaitForExit(), 0));
  EXPECT_EQ(child.Out(), "\rabcde\x1b[A\x1b[3Gx\x1b[1G\x1b[123Ghi\n");
  EXPECT_EQ(child.Err(), "6 3 4 1 123 1 ");
}

TEST(OutputStream, KeepsTheOrderAcrossBlocksLargerThanTheBuffer) {
  const std::string large(200000, 'L');
  ChildProcess child(Keyboard::Pipe, [&] {
    Write("head");
    Report(static_cast<long>(HostWrite(large.data(), large.size())));
    // Single bytes fill the buffer gradually, unlike the one large block before them.
    for (int i = 0; i < 70000; ++i) Write("s");
    Write("tail");
    Report(HostFlush());
  });
  ASSERT_TRUE(ExitedWith(child.WaitForExit(), 0));
  EXPECT_EQ(child.Err(), std::to_string(large.size()) + " 1 ");
  // Compared inside EXPECT_TRUE, so a failure does not print both texts of 270,008 characters.
  EXPECT_TRUE(child.Out() == "head" + large + std::string(70000, 's') + "tail");
}

TEST(OutputStream, WritesNothingBeforeAFlush) {
  ChildProcess child(Keyboard::Pipe, [] {
    Write("held");
    // _Exit runs no exit handlers, so nothing can flush the held text on the way out.
    std::_Exit(0);
  });
  ASSERT_TRUE(ExitedWith(child.WaitForExit(), 0));
  EXPECT_EQ(child.Out(), "");
}

TEST(OutputStream, StaysFailedAfterAFailedWrite) {
  ChildProcess child(Keyboard::Pipe, [] {
    // By default SIGPIPE would kill the child at the failing write, before it could report.
    std::signal(SIGPIPE, SIG_IGN);
    int closed[2];
    if (pipe(closed) != 0) std::_Exit(2);
    // With no reader left, a write to the pipe fails.
    close(closed[0]);
    dup2(closed[1], STDOUT_FILENO);
    // Still reports 3, because the bytes are only buffered; the flush meets the failure and gives
    // 0. After that even a write that would fit in the buffer returns 0.
    Report(static_cast<long>(HostWrite("abc", 3)));
    Report(HostFlush());
    Report(static_cast<long>(HostWrite("abc", 3)));
    Report(HostFlush());
    Report(static_cast<long>(HostWrite(std::string(100000, 'x').data(), 100000)));
  });
  ASSERT_TRUE(ExitedWith(child.WaitForExit(), 0));
  EXPECT_EQ(child.Err(), "3 0 0 0 0 ");
}

TEST(OutputStream, RingsTheBellOnStandardError) {
  ChildProcess child(Keyboard::Pipe, [] {
    Write("\rab");
    HostRingBell();
    // The column goes to fd 1 so that fd 2 holds the bell alone; 3 shows that the bell did not
    // move it.
    Write(std::to_string(HostCursorColumn()));
    HostFlush();
  });
  ASSERT_TRUE(ExitedWith(child.WaitForExit(), 0));
  EXPECT_EQ(child.Out(), "\rab3");
  EXPECT_EQ(child.Err(), "\a");
}

}  // namespace
