// The journal of a command string: what it records of the edit buffer and
// the registers, its bounds, and the exact state it puts back; a randomized
// session of recorded command strings taken back to its start byte for byte.
#include <gtest/gtest.h>

#include <array>
#include <random>
#include <string>
#include <vector>

#include "base/command_text.h"
#include "base/mode_flags.h"
#include "buffer/edit_buffer.h"
#include "core/core_state.h"
#include "errors/errors.h"
#include "input/input.h"
#include "interpreter/interpreter.h"
#include "journal/journal.h"
#include "qregisters/qregisters.h"
#include "qregisters/register_journal.h"
#include "startup/start_up.h"
#include "terminal/terminal.h"

namespace {

void Ignore(const void*, std::size_t) {}

std::string BufferText() {
  const TextPieceList pieces = TextPieces(0, TextSize());
  std::string text(pieces.Before.begin(), pieces.Before.end());
  text.append(pieces.After.begin(), pieces.After.end());
  return text;
}

std::string RegisterText(const QRegister& q) {
  return q.TextStart == nullptr ? "" : std::string(q.TextStart, q.TextEnd);
}

// Everything undo puts back, for comparing.
struct Snapshot {
  std::string Text;
  int32_t Pointer;
  std::vector<std::string> Registers;  // text and number of each global, local and stacked register
  int Depth;
  bool operator==(const Snapshot&) const = default;
};

std::string Describe(const QRegister& q) { return RegisterText(q) + "#" + std::to_string(q.Number); }

Snapshot Take() {
  Snapshot s{BufferText(), Dot(), {}, QRegisters.QRegisterStackDepth};
  for (const QRegister& q : QRegisters.GlobalQRegisters) s.Registers.push_back(Describe(q));
  for (const QRegister& q : QRegisters.TopLevelLocalQRegisters) s.Registers.push_back(Describe(q));
  for (int i = 0; i <= QRegisters.QRegisterStackDepth; ++i)
    s.Registers.push_back(Describe(QRegisters.QRegisterStack[i]));
  return s;
}

class JournalTest : public testing::Test {
 protected:
  void SetUp() override {
    if (Command.CommandBuffer == nullptr) AllocateWorkAreas();
    TerminalSinkForTests = &Ignore;
    ModeFlags.EH = 0;
    Errors.LastError = -1;
    EmptyText();
    ClearJournal();
  }
  void TearDown() override {
    Journal = JournalState{};
    EmptyText();
    EmptyAllQRegisters();
    TerminalSinkForTests = nullptr;
  }

  // Runs `text` as a command string typed at a terminal; true when it ran to its end.
  static bool Typed(const std::string& text) {
    std::copy(text.begin(), text.end(), Command.CommandBuffer);
    Command.CommandEnd = Command.CommandBuffer + text.size() - 1;
    BeginCommandText(Command.CommandBuffer, Command.CommandEnd);
    BeginJournalUnit(Dot(), TextSize(), EditBuffer.TextChanged, Command.CommandBuffer, text.size());
    const bool done = RunCommandText().Done();
    EndTypedString();
    return done;
  }
  static void Undo() { UndoLastString(); }
};

struct Recorded {
  const char* Before;  // a string run first, to give the text
  const char* String;
  std::vector<std::array<int32_t, 3>> Changes;  // position, removed and inserted length
  const char* Removed;
};

TEST_F(JournalTest, RecordsWhereEachChangeWasAndWhatItRemoved) {
  const Recorded cases[] = {
      {"", "Iabc\033Idef\033", {{0, 0, 6}}, ""},  // the second insertion continues the first
      {"Ihello world\033", "0J5D", {{0, 5, 0}}, "hello"},
      {"Ia free b free\033", "J<:FSfree\033libre\033;>", {{2, 4, 5}, {10, 4, 5}}, "freefree"},
  };
  for (const Recorded& c : cases) {
    EmptyText();
    ASSERT_TRUE(Typed(std::string(c.Before) + " "));
    ASSERT_TRUE(Typed(c.String));
    const JournalUnit& unit = Journal.History.back();
    std::vector<std::array<int32_t, 3>> changes;
    for (const TextChange& change : unit.Changes) {
      changes.push_back({change.Position, change.RemovedLength, change.InsertedLength});
    }
    EXPECT_EQ(changes, c.Changes) << c.String;
    EXPECT_EQ(unit.Removed, c.Removed) << c.String;
    EXPECT_EQ(unit.FirstLine, c.String);
  }
}

TEST_F(JournalTest, EachRegisterIsSavedOnceWithItsOldValue) {
  ASSERT_TRUE(Typed("^UAold\0333UA"));
  ASSERT_TRUE(Typed("^UAnew\0334UA5UA^UAnewer\033"));
  const JournalUnit& unit = Journal.History.back();
  ASSERT_EQ(unit.Registers.size(), 1u);
  EXPECT_EQ(unit.Registers[0].Slot, QRegisterIndex('A'));
  EXPECT_EQ(unit.Registers[0].Text, "old");
  EXPECT_EQ(unit.Registers[0].Number, 3);
}

TEST_F(JournalTest, AStringThatChangesNothingIsNoUnit) {
  ASSERT_TRUE(Typed("Iabc\033"));
  ASSERT_TRUE(Typed("QA=HT"));
  EXPECT_EQ(Journal.History.size(), 1u);
  ASSERT_TRUE(Typed("0J"));
  EXPECT_EQ(Journal.History.size(), 2u);  // the pointer moved
}

TEST_F(JournalTest, HistoryKeepsTheLastHundredStrings) {
  for (int i = 0; i < 120; ++i) ASSERT_TRUE(Typed("Ia\033"));
  EXPECT_EQ(Journal.History.size(), JournalUnitLimit);
}

TEST_F(JournalTest, OlderHistoryGivesWayAndAStringTooLargeCannotBeUndone) {
  Journal.MemoryFloor = 3000;
  ASSERT_TRUE(Typed("4000<Ia\033>"));
  ASSERT_TRUE(Typed("-2000D"));
  ASSERT_EQ(Journal.History.size(), 2u);
  ASSERT_TRUE(Typed("HK"));  // 2000 bytes more: the strings before it give way
  ASSERT_EQ(Journal.History.size(), 1u);
  EXPECT_EQ(Journal.History.back().Removed.size(), 2000u);
  ASSERT_TRUE(Typed("5000<Ib\033>HK"));
  ASSERT_EQ(Journal.History.size(), 1u);
  EXPECT_EQ(Journal.History.back().Kind, UnitKind::TooLarge);
  EXPECT_TRUE(Journal.History.back().Changes.empty());
}

TEST_F(JournalTest, AStringThatRemovesATextLargerThanTheFloorCanBeUndone) {
  Journal.MemoryFloor = 1 << 20;
  ASSERT_TRUE(Typed("200000<Iabcdefghij\033>"));
  ASSERT_TRUE(Typed("HK"));
  EXPECT_EQ(Journal.History.back().Kind, UnitKind::Undoable);
  Undo();
  EXPECT_EQ(TextSize(), 2000000);
}

TEST_F(JournalTest, AStringTooLargeIsWarnedOfWhenItRan) {
  Journal.MemoryFloor = 1 << 20;
  static std::string shown;
  shown.clear();
  TerminalSinkForTests = [](const void* bytes, std::size_t count) {
    shown.append(static_cast<const char*>(bytes), count);
  };
  ASSERT_TRUE(Typed("300000<Iabcdefghij\033>HK"));  // 3 MB removed, from an empty text
  ZFlush();
  EXPECT_EQ(shown, "%This command string changed more than undo can keep; it can't be undone\n");
  shown.clear();
  Undo();
  ZFlush();
  EXPECT_EQ(shown, "^_\n%Can't undo past 300000<Iabcdefghij$>HK, which changed too much\n");
}

TEST_F(JournalTest, TakingBackPutsTextPointerRegistersAndListBack) {
  ASSERT_TRUE(Typed("Ifirst line\rsecond\r\033^UAkeep\0337UA[A"));
  const Snapshot before = Take();
  EXPECT_FALSE(Typed("HXB]A0J3D-C4KIinserted\033:FSecond\033SECOND\03312UA^UAnew\033[.Q5%.QZJ-1000C"));
  EXPECT_NE(Take(), before);
  Undo();
  EXPECT_EQ(Take(), before);
}

TEST_F(JournalTest, UndoStopsAtAStringThatUsedAFile) {
  ASSERT_TRUE(Typed("Iabc\033"));
  BeginJournalUnit(Dot(), TextSize(), true, Command.CommandBuffer, 1);
  NoteFileUse();
  EXPECT_EQ(EndJournalUnit(Dot()), UnitKind::UsedFile);
  ASSERT_EQ(Journal.History.size(), 1u);  // nothing before it can be reached
  Undo();
  EXPECT_EQ(BufferText(), "abc");
  EXPECT_EQ(Journal.History.size(), 1u);
}

// Pieces of command strings that change the text, the pointer, registers
// and the push-down list, some of them failing half way; none uses a file,
// and no text a value may turn into commands holds an E.
const char* const Pieces[] = {
    "Iabc\033",
    "Ixy\rz\033",
    "3C",
    "-2C",
    "D",
    "-D",
    "2K",
    "-K",
    "HK",
    "L",
    "0L",
    "J",
    "ZJ",
    "<:FSa\033AA\033;>",
    "FSb\033B\033",
    "5UA",
    "%A\033",
    "HXB",
    "GB",
    "[A",
    "]B",
    ":]C",
    "^UCtxt\033",
    ":^UCmor\033",
    "7U.A",
    "HX.B",
    "[.B",
    "].A",
    "GC",
    "@^UD/Im\0331%A\033/",
    "MD",
    "-1000C",
    "Iq\033-1000D",
    "3<Iw\033>",
    "0,2XE",
    "G.B",
    "FD\033",
    "ZJ-3D",
    "QA<-C>",
};

std::string RandomString(std::mt19937& random) {
  std::uniform_int_distribution<std::size_t> piece(0, std::size(Pieces) - 1);
  std::uniform_int_distribution<int> count(1, 4);
  std::string text;
  for (int n = count(random); n > 0; --n) text += Pieces[piece(random)];
  return text;
}

TEST_F(JournalTest, RandomSessionsAreTakenBackToTheirStart) {
  std::size_t undone = 0;
  for (unsigned seed = 1; seed <= 40; ++seed) {
    std::mt19937 random(seed);
    EmptyText();
    EmptyAllQRegisters();
    ClearJournal();
    ASSERT_TRUE(Typed("Iaa bb\rcc\033^UAa\0332UA[A^U.Blocal\033"));
    ClearJournal();
    const Snapshot start = Take();
    for (int i = 0; i < 60; ++i) (void)Typed(RandomString(random));
    EXPECT_NE(Take(), start);
    while (LastJournalUnit() != nullptr) {
      ASSERT_EQ(LastJournalUnit()->Kind, UnitKind::Undoable) << "seed " << seed;
      Undo();
      ++undone;
    }
    EXPECT_EQ(Take(), start) << "seed " << seed;
  }
  EXPECT_GT(undone, 40u * 40u);  // most strings changed something
}

}  // namespace
