// A ^C that arrives while a search runs stops it on its way, whichever part
// of the work it is doing, and the driver reports XAB. Each search below would
// move the pointer; stopped, it leaves the pointer where it was, which tells
// that it did not run to its end before the interrupt was seen. The search is
// the only command run, its count pushed beforehand, so that the driver's own
// look at the interrupt comes only after it.
#include <cctype>
#include <ostream>
#include <string>

#include "base/command_text.h"
#include "base/mode_flags.h"
#include "core/dispatch.h"
#include "core/expression.h"
#include "errors/errors.h"
#include "interpreter/interpreter.h"
#include "qregisters/qregisters.h"
#include "search/interrupt_poll.h"
#include "search_fixture.h"

namespace {

struct InterruptedSearch {
  const char* Work;
  std::string Text;
  int32_t Dot;
  int32_t Count;  // 0: none; Whole: Z
  std::string Command;
  std::string Register;  // the text of register q
};

std::string Repeat(const std::string& piece, int times) {
  std::string text;
  for (int i = 0; i < times; ++i) text += piece;
  return text;
}

void PrintTo(const InterruptedSearch& s, std::ostream* out) { *out << s.Work; }

constexpr int32_t Whole = -2;

const InterruptedSearch Searches[] = {
    {"a count of occurrences found at once", Repeat("abcdefghij", 2000), 0, Whole, "S\005A\033", ""},
    {"a forward scan", std::string(300000, 'x') + "b", 0, 0, "Sb\x1b", ""},
    {"a backward scan", "b" + std::string(300000, 'x'), 300001, -1, "Sb\x1b", ""},
    {"a leading run forward", std::string(100000, 'a') + "b", 0, 0, "S\x05Mab\x1b", ""},
    {"a leading run backward", std::string(100000, 'a') + "b", 100000, -1, "S\x05Mab\x1b", ""},
    {"a run after the first construct", "x" + std::string(100000, ' ') + "b", 0, 0, "Sx\x05Sb\x1b", ""},
    {"a run among alternatives", "x" + std::string(100000, 'a') + "b", 0, 0, "Sx\x05[c,\x05Ma]b\x1b", ""},
    {"a register set read at a candidate", "xz", 0, 0, "Sx\x05Gq\x1b", std::string(100000, 'z')},
};

class SearchInterrupt : public SearchTest, public testing::WithParamInterface<InterruptedSearch> {
 protected:
  void SetUp() override {
    SearchTest::SetUp();
    Command.AbortFlag = false;
    QRegisters.CurrentQRegister = &QRegisters.GlobalQRegisters[QRegisterIndex('q')];
    const std::string& text = GetParam().Register;
    ASSERT_TRUE(AppendQRegisterText(reinterpret_cast<const unsigned char*>(text.data()), text.size()).Done());
  }
  void TearDown() override {
    EmptyQRegister(QRegisters.GlobalQRegisters[QRegisterIndex('q')]);
    HostInterruptPending = false;
    Command.AbortFlag = false;
    SearchTest::TearDown();
  }

  // Runs the search through the driver with the count to the next poll full,
  // so that only the work of the search itself can bring a poll due.
  static Result Run(const InterruptedSearch& s) {
    SetCommandText(s.Command);
    if (s.Count != 0) {
      if (Result r = PushNumber(s.Count == Whole ? TextSize() : s.Count); !r.Done()) return r;
    }
    Searching.ComparisonsUntilPoll = ComparisonsBetweenPolls;
    return RunCommandText();
  }
};

TEST_P(SearchInterrupt, StopsTheSearchWithExecutionAborted) {
  const InterruptedSearch& s = GetParam();
  Load(s.Text, s.Dot);
  ASSERT_TRUE(Run(s).Done());
  ASSERT_NE(Dot(), s.Dot) << "the search must move the pointer";
  Load(s.Text, s.Dot);
  HostInterruptPending = true;
  Errors.LastError = -1;
  EXPECT_TRUE(Run(s).Failed());
  EXPECT_EQ(Errors.LastError, XAB);
  EXPECT_EQ(Dot(), s.Dot) << "the search ran to its end";
  EXPECT_FALSE(HostInterruptPending);
  EXPECT_FALSE(Command.AbortFlag);
}

// With ET bit 32768 the first ^C is absorbed: the search goes on to its end.
TEST_P(SearchInterrupt, AnAbsorbedInterruptLetsTheSearchFinish) {
  const InterruptedSearch& s = GetParam();
  Load(s.Text, s.Dot);
  ModeFlags.ET = static_cast<int16_t>(EtAbsorbCtrlC);
  HostInterruptPending = true;
  EXPECT_TRUE(Run(s).Done());
  EXPECT_NE(Dot(), s.Dot);
  EXPECT_FALSE(HostInterruptPending);
  EXPECT_EQ(ModeFlags.ET, 0);
}

// "a forward scan" is named AForwardScan.
std::string CaseName(const testing::TestParamInfo<InterruptedSearch>& param) {
  std::string name;
  bool wordStart = true;
  for (const char* c = param.param.Work; *c != '\0'; ++c) {
    if (*c != ' ') name += wordStart ? static_cast<char>(std::toupper(static_cast<unsigned char>(*c))) : *c;
    wordStart = *c == ' ';
  }
  return name;
}

INSTANTIATE_TEST_SUITE_P(Search, SearchInterrupt, testing::ValuesIn(Searches), CaseName);

}  // namespace
