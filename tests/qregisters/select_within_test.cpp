// Register names read inside a text other than the command text: the name
// is selected as at the command cursor, read no further than the end given,
// and the command text's cursor, end and trace mode are as they were.
#include <gtest/gtest.h>

#include <string>

#include "base/command_text.h"
#include "base/macro_stack.h"
#include "core/core_state.h"
#include "errors/errors.h"
#include "qregisters/qregisters.h"
#include "terminal/terminal.h"

namespace {

void Ignore(const void*, std::size_t) {}

struct NameCase {
  const char* Text;  // the name is its first character on, the end its last
  bool Done;
  int Error;  // -1 when none
  QRegister* Selected;
  std::ptrdiff_t LastOfName;
};

TEST(SelectQRegisterWithin, SelectsAndPutsTheCommandTextBack) {
  const NameCase cases[] = {
      {"A", true, -1, &QRegisters.GlobalQRegisters[10], 0},
      {"7x", true, -1, &QRegisters.GlobalQRegisters[7], 0},
      {".b", true, -1, &QRegisters.TopLevelLocalQRegisters[11], 1},
      {"#", false, IQN, nullptr, 0},
      {".", false, UTC, nullptr, 0},
  };
  static const unsigned char command[] = "QA";
  TerminalSinkForTests = &Ignore;
  for (const NameCase& c : cases) {
    const std::string text = c.Text;
    const auto* name = reinterpret_cast<const unsigned char*>(text.data());
    BeginCommandText(command, command + 1);
    Command.TraceMode = true;
    Errors.LastError = -1;
    QRegisters.CurrentQRegister = nullptr;
    const unsigned char* lastOfName = nullptr;
    EXPECT_EQ(SelectQRegisterWithin(name, name + text.size() - 1, lastOfName).Done(), c.Done) << c.Text;
    EXPECT_EQ(Errors.LastError, c.Error) << c.Text;
    EXPECT_EQ(Command.CommandCursor, command) << c.Text;
    EXPECT_EQ(Command.CommandEnd, command + 1) << c.Text;
    EXPECT_TRUE(Command.TraceMode) << c.Text;
    if (!c.Done) continue;
    EXPECT_EQ(QRegisters.CurrentQRegister, c.Selected) << c.Text;
    EXPECT_EQ(lastOfName, name + c.LastOfName) << c.Text;
  }
  Command.TraceMode = false;
  TerminalSinkForTests = nullptr;
}

}  // namespace
