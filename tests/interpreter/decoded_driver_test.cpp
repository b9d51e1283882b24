// The decoded driver against the reference driver: each text runs through
// both from a fresh start, and everything it leaves to be seen must agree
// and be what the reference types: the typeout with the ? after an error,
// the result, where it stopped, the error, the buffer, the registers, the
// radix and the stack tops.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "base/command_text.h"
#include "base/macro_stack.h"
#include "buffer/edit_buffer.h"
#include "core/core_state.h"
#include "errors/errors.h"
#include "host/host.h"
#include "interpreter/interpreter.h"
#include "interpreter/macros.h"
#include "qregisters/qregisters.h"
#include "startup/start_up.h"
#include "terminal/terminal.h"

namespace {

// Runs a command text once through each driver and compares two Outcome values field by field.
// RunThrough does the whole run: it sets up the work areas, points the terminal sink at Collect,
// selects the driver, executes the text, copies out the state and then tears everything down. The
// typeout passes through this global, which must be cleared before a run and copied before the
// next one. One suite runs its cases undisturbed, the other with an interrupt already pending, and
// both check the reference driver's typeout against a literal before comparing the decoded driver
// with it.
std::string Typeout;

// The bytes come with a count and no terminator, so the count bounds the append, and output typed
// in several calls accumulates in order.
void Collect(const void* bytes, std::size_t count) { Typeout.append(static_cast<const char*>(bytes), count); }

struct Outcome {
  std::string Typeout;
  bool Done = false;
  // An offset from the start of the text, not a pointer: each run gets its own std::string, so
  // addresses from two runs could not be compared.
  std::ptrdiff_t Position = 0;
  int Error = -1;
  std::string Buffer;
  std::string Registers;
  int32_t Radix = 0;
  int ExprTop = 0;
  int LoopTop = 0;

  // The defaulted comparison takes in every member, so a new field is compared at once, but
  // PrintTo has to be extended by hand to show it.
  bool operator==(const Outcome&) const = default;
};

// GoogleTest finds this by argument-dependent lookup when a comparison fails, so it must stay in
// the namespace of Outcome.
void PrintTo(const Outcome& o, std::ostream* out) {
  *out << "typeout \"" << o.Typeout << "\" done " << o.Done << " at " << o.Position << " error " << o.Error
       << " buffer \"" << o.Buffer << "\" registers \"" << o.Registers << "\" radix " << o.Radix << " stacks "
       << o.ExprTop << "/" << o.LoopTop;
}

std::string BufferText() {
  const TextPieceList text = TextPieces(0, TextSize());
  return std::string(text.Before.begin(), text.Before.end()) + std::string(text.After.begin(), text.After.end());
}

std::string RegisterTexts() {
  std::string all;
  // Just these three registers are compared; a case that leaves its result in another one must
  // type it to have it checked.
  for (const char name : {'A', 'B', 'C'}) {
    const QRegister& q = QRegisters.GlobalQRegisters[QRegisterIndex(static_cast<unsigned char>(name))];
    // Text and number are joined with separators: text "7=" with number 3 gives "7=|3;". Two equal
    // pointers, null included, make an empty text.
    all += std::string(q.TextStart, q.TextEnd) + "|" + std::to_string(q.Number) + ";";
  }
  return all;
}

// Runs text from a fresh start through one driver, with an interrupt
// pending from the start when asked.
Outcome RunThrough(const std::string& text, bool decoded, bool interrupted) {
  SetConsoleMode();
  AllocateWorkAreas();
  Typeout.clear();
  TerminalSinkForTests = &Collect;
  // Saved here and put back below, so that the driver chosen for this run does not carry over to
  // later tests.
  const bool savedDecoded = DecodedDriverEnabled;
  DecodedDriverEnabled = decoded;
  const auto* start = reinterpret_cast<const unsigned char*>(text.data());
  // The end is the last character, not one past it: "5=" ends at start + 1. The text must
  // therefore hold at least one character.
  BeginCommandText(start, start + text.size() - 1);
  HostInterruptPending.store(interrupted);
  Outcome o;
  o.Done = RunCommandText().Done();
  // Cleared whether or not the run took it, so that no interrupt is left pending for the typing
  // below or for the next run.
  HostInterruptPending.store(false);
  // This types the failed command through the same sink, so it has to come before the typeout is
  // copied.
  if (!o.Done) ShowErroneousCommand();
  o.Typeout = Typeout;
  o.Position = Command.CommandCursor - start;
  o.Error = Errors.LastError;
  o.Buffer = BufferText();
  o.Registers = RegisterTexts();
  o.Radix = Core.Radix;
  o.ExprTop = Core.ExprTop;
  o.LoopTop = Core.LoopTop;
  DecodedDriverEnabled = savedDecoded;
  TerminalSinkForTests = nullptr;
  // The outcome holds its own copies by now; the registers and work areas may be released only
  // after they have been read.
  EmptyAllQRegisters();
  ReleaseMacroFrames();
  ReleaseWorkAreas();
  ResetProgramState();
  return o;
}

// Name becomes part of the test's name, so it must be unique within its suite and made of letters
// and digits.
struct Case {
  const char* Name;
  const char* Text;
  const char* Typeout;
};

// Shows the command text as the parameter in GoogleTest's output.
void PrintTo(const Case& c, std::ostream* out) { *out << c.Text; }

std::string NameOf(const testing::TestParamInfo<Case>& param) { return param.param.Name; }

class BothDrivers : public testing::TestWithParam<Case> {};

TEST_P(BothDrivers, AgreeOnEverythingSeen) {
  const Case c = GetParam();
  const Outcome reference = RunThrough(c.Text, false, false);
  // Two drivers wrong in the same way would still agree, so the reference is held to a literal. In
  // the first case A counts B twice on each of 3 passes and C once, which types 6 and 3.
  EXPECT_EQ(reference.Typeout, c.Typeout);
  EXPECT_EQ(RunThrough(c.Text, true, false), reference);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Texts, BothDrivers, testing::Values(
    Case{"LoopsInAMacroAndItsCaller", "@^UA/2<0\"N 9=' %B$>/ 3<MA 0\"N 8=' %C$> QB= QC=", "6\n3\n"},
    Case{"ErrorInAMacroLoop", "@^UA/3<%B$ QB-2\"E Q}'>/ 2<MA>", "?IQN   Illegal Q-register name \"}\"\n@^UA/3<%B$ QB-2\"E Q}'>/ 2<M?\n"},
    Case{"SelfModifyingMacro", "@^UA/@^UA|7=| 1=/ MA MA QA=", "1\n7\n0\n"},
    Case{"RecursiveMacro", "@^UA/QB-1UB QB\"G MA' QB=/ 5UB MA", "0\n0\n0\n0\n0\n"},
    Case{"MacroRewrittenInALoop", "@^UA/1%B$ @^UA|2%B$|/ 4<MA> QB=", "7\n"},
    Case{"TagInsideSkippedText", "0\"N !U! 7= ' 1%A$ QA-3\"L OU\x1b' QA=", "7\n7\n3\n"},
    Case{"TagInsideASkippedLoop", "0<!T! %A$ QA-3\"E 1;' QA=> 1%A$ QA-3\"L OT\x1b' QA=", "2\n4\n"},
    Case{"TagChosenFromAList", "3UA !A! QA= -1%A$ QA\"G QA-1OA,B\x1b' !B! 9=", "3\n9\n"},
    Case{"RadixChangedInsideALoop", "0UA 3< QA\"E 16^R' QA-1\"E 8^R' QA-2\"E ^D' 10= 17UB QB= %A> ^D", "16\n23\n8\n15\n10\n17\n"},
    Case{"LiteralRefusedByTheRadix", "2< 8^R 17= 19= >", "15\n?ILN   Illegal number\n2< 8^R 17= 1?\n"},
    Case{"LoopLeftByATag", "0UA 5< %A$ QA-3\"E OOUT\x1b' > !OUT! QA= 7<%B> QB=", "3\n7\n"},
    Case{"SkipsWithTextArguments", "4< 1%A$ QA&1\"E @I/x'|y/ | Iz\x1b ' >  HT", "zx'|yzx'|y"},
    Case{"SkipAfterAnAtSign", "3< %A$ QA-2\"E @ | 5= ' @I/+/ > HT", "5\n5\n+++"},
    Case{"SemicolonsAndColons", "0UA < %A$ QA-4; QA-9:; > QA= 0UB <%B$ QB-3:;> QB=", "1\n1\n"},
    Case{"CountedLoopOfNoPasses", "3< 0<Iskipped\x1b> %A > QA=", "3\n"},
    Case{"FCommandsInALoop", "0UA 8< %A$ QA-5\"E F>' QA&1\"E F<' QA= > 1\"E F' 9=' 0\"N 1= F| 2= | 3= '", "1\n3\n7\n9\n11\n13\n15\n3\n"},
    Case{"UnterminatedSkipFailsEveryTime", "2< 0\"E @I/never", "?UTC   Unterminated command\n2< 0\"E @I/neve?\n"},
    Case{"MissingApostropheInALoop", "3< %A 0\"N 5= >", "?UTC   Unterminated command\n3< %A 0\"N 5= ?\n"},
    Case{"ErrorAfterAKnownSkip", "5< %A$ QA-3\"E Q}' 0\"N 7= ' >", "?IQN   Illegal Q-register name \"}\"\n5< %A$ QA-3\"E Q?\n"},
    Case{"SearchFailingInALoop", "Iab ab ab\x1b J 0UA < Sab\x1b; %A > QA=", "3\n"},
    Case{"CountingCharacters", "Iabc a b\ncd a\n\x1b J 0UA <.-Z; 0A-^^a\"E %A$' C> QA=", "3\n"},
    Case{"TraceTurnedOnInALoop", "3< %A$ QA-2\"E ?' 0\"N 5= ' > ? QA=", "' 0\"N' > %A$ QA-2\"E' 0\"N' > ?3\n"},
    Case{"EscapesEndTheText", "0\"E 5= \x1b\x1b 6= '", "5\n"},
    Case{"NestedConditionals", "4< %A$ QA&1\"E QA&2\"E 1=|2=' | QA&2\"E 3=|4=' ' >", "3\n2\n4\n1\n"}),
    NameOf);
// clang-format on

class InterruptedFirst : public testing::TestWithParam<Case> {};

// An interrupt pending from the start is taken after the first command,
// whatever its kind, in both drivers alike.
TEST_P(InterruptedFirst, StopsAfterTheSameCommand) {
  const Case c = GetParam();
  const Outcome reference = RunThrough(c.Text, false, true);
  EXPECT_FALSE(reference.Done);
  EXPECT_EQ(reference.Error, XAB);
  EXPECT_EQ(reference.Typeout, c.Typeout);
  EXPECT_EQ(RunThrough(c.Text, true, true), reference);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Commands, InterruptedFirst, testing::Values(
    Case{"Literal", "123+4 5=", "?XAB   Execution aborted\n12?\n"},
    Case{"Blank", " 5=", "?XAB   Execution aborted\n?\n"},
    Case{"VerticalBar", "| 5= ' 6=", "?XAB   Execution aborted\n| 5= ?\n"},
    Case{"FApostrophe", "F' 5= ' 6=", "?XAB   Execution aborted\nF' 5= ?\n"},
    Case{"FVerticalBar", "F| 5= | 6= '", "?XAB   Execution aborted\nF| 5= ?\n"},
    Case{"FLessThan", "F< 5=", "?XAB   Execution aborted\n?\n"},
    Case{"FGreaterThan", "F> 5=", "?XAB   Execution aborted\nF?\n"},
    Case{"Tag", "!T! 5=", "?XAB   Execution aborted\n!T?\n"},
    Case{"Branch", "OT\x1b 5= !T! 6=", "?XAB   Execution aborted\nOT$ 5= !T?\n"},
    Case{"LessThan", "<5=>", "?XAB   Execution aborted\n?\n"},
    Case{"Percent", "%A 5<%A>", "?XAB   Execution aborted\n%?\n"},
    Case{"RegisterText", "@^UA/7= 8=/ MA", "?XAB   Execution aborted\n?\n"},
    Case{"Insertion", "Iabc\x1b 5=", "?XAB   Execution aborted\nIabc?\n"}),
    NameOf);
// clang-format on

}  // namespace
