// The commands that stop a command text without a message (F> outside an
// iteration, a lone ^C) say so by a result of their own, not a failure, and
// report no error; the driver still ends the text as it
// ends a failed one.
#include <gtest/gtest.h>

#include <string>

#include "base/command_text.h"
#include "base/mode_flags.h"
#include "core/core_state.h"
#include "core/flow.h"
#include "errors/errors.h"
#include "files/leaving.h"
#include "interpreter/interpreter.h"
#include "startup/start_up.h"
#include "terminal/terminal.h"

namespace {

void Ignore(const void*, std::size_t) {}

struct QuietStop : ::testing::Test {
  std::string text;
  void SetUp() override {
    if (Command.CommandBuffer == nullptr) AllocateWorkAreas();
    TerminalSinkForTests = &Ignore;
    ModeFlags.ET = InitialET;
    Errors.LastError = -1;
  }
  void TearDown() override { TerminalSinkForTests = nullptr; }
  void Begin(const std::string& t) {
    text = t;
    const auto* start = reinterpret_cast<const unsigned char*>(text.data());
    BeginCommandText(start, start + text.size() - 1);
  }
};

TEST_F(QuietStop, FGreaterThanOutsideAnIteration) {
  Begin(">");
  EXPECT_TRUE(CmdFGreaterThan().Stopped());
  EXPECT_EQ(-1, Errors.LastError);
}

TEST_F(QuietStop, LoneCtrlC) {
  Begin("\x03x");
  EXPECT_TRUE(CmdCtrlC().Stopped());
  EXPECT_EQ(-1, Errors.LastError);
}

TEST_F(QuietStop, EndsTheTextAsAFailureDoes) {
  Begin("1F>2");
  EXPECT_TRUE(RunCommandText().Failed());
  EXPECT_EQ(-1, Errors.LastError);
}

}  // namespace
