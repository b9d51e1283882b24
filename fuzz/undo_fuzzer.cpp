// Command strings run as a terminal's are, each recorded in the journal,
// then taken back with the undo key until it stops: the text, the pointer,
// the registers (global and top-level local) and the push-down list must be
// byte for byte as at the start, or as after the last string that cannot be
// undone. An input whose older history was dropped for its bounds, or that
// ended the program, is not compared.
#include <cstdint>
#include <string>

#include "buffer/edit_buffer.h"
#include "fuzz/fuzz_host.h"
#include "fuzz/fuzz_session.h"
#include "fuzz/scratch.h"
#include "input/input.h"
#include "journal/journal.h"
#include "qregisters/qregisters.h"

namespace {

void AddRegister(std::string& state, const QRegister& q) {
  state += std::to_string(q.Number) + ":" + std::to_string(TextLength(q)) + ":";
  if (q.TextStart != nullptr) state.append(q.TextStart, q.TextEnd);
}

// Everything undo puts back, as one string.
std::string State() {
  const TextPieceList pieces = TextPieces(0, TextSize());
  std::string state(pieces.Before.begin(), pieces.Before.end());
  state.append(pieces.After.begin(), pieces.After.end());
  state += "|" + std::to_string(Dot()) + "|" + std::to_string(QRegisters.QRegisterStackDepth) + "|";
  for (const QRegister& q : QRegisters.GlobalQRegisters) AddRegister(state, q);
  for (const QRegister& q : QRegisters.TopLevelLocalQRegisters) AddRegister(state, q);
  for (int i = 0; i <= QRegisters.QRegisterStackDepth; ++i) AddRegister(state, QRegisters.QRegisterStack[i]);
  return state;
}

struct Session {
  std::string Baseline;      // the state undo must come back to
  std::size_t Expected = 0;  // the units history must hold, the point that stops undo included
};

Session Run;

void BeginUnit() {
  static const unsigned char noText = 0;
  BeginJournalUnit(Dot(), TextSize(), EditBuffer.TextChanged, &noText, 0);
}

// A unit kept is a new last one: at the limit of the history the oldest
// goes as it comes, and the count of units stays the same.
void EndUnit() {
  const JournalUnit* last = Journal.History.empty() ? nullptr : &Journal.History.back();
  if (EndJournalUnit(Dot()) != UnitKind::Undoable) {
    Run = {State(), 1};
  } else if (!Journal.History.empty() && &Journal.History.back() != last) {
    ++Run.Expected;
  }
}

// Undoes until undo stops; false when a unit could not be taken back.
bool UndoAll() {
  while (LastJournalUnit() != nullptr && LastJournalUnit()->Kind == UnitKind::Undoable) {
    const std::size_t before = Journal.History.size();
    UndoLastString();
    if (Journal.History.size() == before) return false;
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  try {
    ResetInterpreter();
    BeginScratchInput(0);
    Run = {State(), 0};
    BeginUnit();
    RunCommandStrings(data, size, [](int) {
      EndUnit();
      BeginUnit();
    });
    EndUnit();
    if (Journal.History.size() == Run.Expected && UndoAll() && State() != Run.Baseline) __builtin_trap();
  } catch (const ProgramExit&) {
    ReleaseAfterExit();
  }
  EndScratchInput();
  return 0;
}
