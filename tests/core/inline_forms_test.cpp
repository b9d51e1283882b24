// The driver's inline forms against the command table: an interrupt is taken
// after the command that was running when it came in both, so a counting
// loop stops with XAB on that command, its register counted that far; and
// %q finds the register its handler would select.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "base/command_text.h"
#include "base/macro_stack.h"
#include "base/mode_flags.h"
#include "core/core_state.h"
#include "core/dispatch.h"
#include "core/expression.h"
#include "core/loops.h"
#include "errors/errors.h"
#include "host/host.h"
#include "interpreter/interpreter.h"
#include "interpreter/quick_forms.h"
#include "qregisters/qregisters.h"
#include "startup/start_up.h"
#include "terminal/terminal.h"

namespace {

struct Stop {
  bool Done;
  std::ptrdiff_t Position;  // of the command the driver stopped on
  int32_t Count;            // the number of register A
  int Error;
};

void Ignore(const void*, std::size_t) {}

// Runs text with an interrupt pending from the start, through the inline
// forms or through the command table alone.
Stop RunInterrupted(const std::string& text, bool quick) {
  if (Command.CommandBuffer == nullptr) AllocateWorkAreas();
  TerminalSinkForTests = &Ignore;
  const bool savedQuick = DecodedDriverEnabled;
  DecodedDriverEnabled = quick;
  ModeFlags.ET = InitialET;
  ModeFlags.EH = 0;
  Command.TraceMode = false;
  Command.AbortFlag = false;
  Errors.LastError = -1;
  QRegisters.GlobalQRegisters[QRegisterIndex('A')].Number = 0;
  const auto* start = reinterpret_cast<const unsigned char*>(text.data());
  BeginCommandText(start, start + text.size() - 1);
  HostInterruptPending.store(true);
  const bool done = RunCommandText().Done();
  HostInterruptPending.store(false);
  DecodedDriverEnabled = savedQuick;
  TerminalSinkForTests = nullptr;
  return Stop{done, Command.CommandCursor - start, QRegisters.GlobalQRegisters[QRegisterIndex('A')].Number,
              Errors.LastError};
}

struct Case {
  const char* Name;
  const char* Text;
  std::ptrdiff_t Position;
  int32_t Count;
};

void PrintTo(const Case& c, std::ostream* out) { *out << c.Text; }

class InterruptInLoops : public testing::TestWithParam<Case> {};

TEST_P(InterruptInLoops, StopsAfterTheFirstCommandInBothDrivers) {
  const Case c = GetParam();
  for (const bool quick : {false, true}) {
    const Stop stop = RunInterrupted(c.Text, quick);
    EXPECT_FALSE(stop.Done) << c.Text << (quick ? " inline" : " table");
    EXPECT_EQ(stop.Error, XAB) << c.Text << (quick ? " inline" : " table");
    EXPECT_EQ(stop.Position, c.Position) << c.Text << (quick ? " inline" : " table");
    EXPECT_EQ(stop.Count, c.Count) << c.Text << (quick ? " inline" : " table");
  }
}

// The first command is the only one that runs: a blank, %A (stopped on its
// name) or the < of a counting loop.
INSTANTIATE_TEST_SUITE_P(Loops, InterruptInLoops,
                         testing::Values(Case{"BlankBeforeTheLoop", " 5<%A>", 0, 0},
                                         Case{"IncrementBeforeTheLoop", "%A 5<%A>", 1, 1},
                                         Case{"CountedLoop", "5<%A>", 0, 0}, Case{"EndlessLoop", "<%A>", 0, 0}),
                         [](const testing::TestParamInfo<Case>& param) { return std::string(param.param.Name); });

TEST(InlineForms, PercentNamesTheRegisterTheHandlerSelects) {
  for (int c = 0; c < 256; ++c) {
    const int index = QRegisterIndex(static_cast<unsigned char>(c));
    QRegister* const expected = index >= 0 ? &QRegisters.GlobalQRegisters[index] : nullptr;
    EXPECT_EQ(GlobalRegisterOf[c], expected) << "name character " << c;
  }
}

}  // namespace
