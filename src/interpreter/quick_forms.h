// The inline forms of the commands that counting loops run: %q with a global
// name on an empty level, > inside an iteration, and the blanks. While the
// commands met have such a form and nothing is traced, the driver runs them
// here with the cursor and the stack tops in locals; each
// does exactly what its handler would. The locals go back to the globals
// before anything else may look at them: a command without an inline form,
// an interrupt, the end of the text. The host's interrupt test touches no
// interpreter state, so the locals stay good across it.
#pragma once

#include <array>
#include <cstdint>

#include "base/command_text.h"
#include "base/interrupt.h"
#include "core/dispatch.h"
#include "core/expression.h"
#include "core/loops.h"
#include "host/host.h"
#include "qregisters/qregisters.h"
#include "qregisters/register_journal.h"

// The global register of each name character, nullptr for any other.
constexpr std::array<QRegister*, 256> BuildGlobalRegisterOf() {
  std::array<QRegister*, 256> registers{};
  for (int c = 0; c < 256; ++c) {
    const int index = NameIndexOf(static_cast<unsigned char>(c));
    if (index >= 0) registers[c] = &QRegisters.GlobalQRegisters[index];
  }
  return registers;
}
inline constexpr std::array<QRegister*, 256> GlobalRegisterOf = BuildGlobalRegisterOf();

// The command characters that have an inline form.
constexpr std::array<bool, 256> BuildInlineForms() {
  std::array<bool, 256> has{};
  for (const unsigned char c : {'%', '>', ' ', '\n', '\r'}) has[c] = true;
  return has;
}
inline constexpr std::array<bool, 256> InlineForms = BuildInlineForms();
inline bool HasInlineForm(unsigned char c) { return InlineForms[c]; }

enum class QuickStop {
  OtherCommand,  // CommandCursor is on a command without an inline form, or in a state it does not cover
  End,           // CommandCursor is past the end of the text
  Interrupted,   // an interrupt stopped execution after the command at CommandCursor
};

// Kept in locals: the cursor, the top of the expression stack and the
// innermost loop entry; the bases and the end of the text, which
// no inline form changes, are read where they are needed.
class QuickRun {
 public:
  enum class Outcome { Ran, NotCovered, Stopped };

  QuickRun() : at_(Command.CommandCursor), exprTop_(Core.ExprTop), innermost_(Innermost(Core.LoopTop)) {}

  bool AtEnd() const { return at_ > Command.CommandEnd; }
  void Advance() { ++at_; }

  // Runs the command at the cursor, each command followed by its interrupt
  // check, if it has an inline form.
  Outcome Step() {
    // clang-format off
    switch (*at_) {
      case '%': return Percent();
      case '>': return GreaterThan() ? Checked() : Outcome::NotCovered;
      case ' ': case '\n': case '\r': return Checked();
      default: return Outcome::NotCovered;
    }
    // clang-format on
  }

  void Store() const {
    Command.CommandCursor = at_;
    Core.ExprTop = exprTop_;
    Core.LoopTop = innermost_ != nullptr ? static_cast<int>(innermost_ - Core.LoopStack) : Core.LoopBase;
  }

 private:
  static LoopEntry* Innermost(int loopTop) { return loopTop != Core.LoopBase ? &Core.LoopStack[loopTop] : nullptr; }

  // The interrupt check that follows every command, handled as the driver
  // handles it; Stopped when execution must stop.
  Outcome Checked() {
    if (!HostTakeInterrupt()) return Outcome::Ran;
    Store();
    HandleCtrlC();
    return Command.AbortFlag ? Outcome::Stopped : Outcome::Ran;
  }

  // %q on an empty level; when %q> is the whole body of the innermost
  // iteration, its further passes follow.
  Outcome Percent() {
    const int base = Core.ExprBase;
    if (exprTop_ != base || base >= ExprStackSize - 1 || at_ == Command.CommandEnd) return Outcome::NotCovered;
    QRegister* const q = GlobalRegisterOf[at_[1]];
    if (q == nullptr) return Outcome::NotCovered;
    ++at_;
    Count(q, base, Core.ExprStack[base + 1]);
    const Outcome outcome = Checked();
    if (outcome != Outcome::Ran || at_ == Command.CommandEnd || at_[1] != '>') return outcome;
    if (innermost_ == nullptr || innermost_->Start + 2 != at_) return outcome;
    return CountingPasses(q);
  }

  // Adds 1 to the number of q and pushes the sum as the only entry of the
  // level: firstEntry is the entry above the base.
  void Count(QRegister* q, int base, ExprEntry& firstEntry) {
    QRegisters.CurrentQRegister = q;
    const auto sum = static_cast<int32_t>(static_cast<uint32_t>(q->Number) + 1u);
    NoteRegisterChange(*q);
    q->Number = sum;
    exprTop_ = base + 1;
    firstEntry = {sum, OperandKind};
  }

  // With the cursor on q of %q>, the body of the innermost iteration: runs
  // its > and, while passes remain, the %q and > of the next passes. What
  // Percent checked still holds on each pass: the level is empty after >,
  // and the text and the bases have not changed.
  Outcome CountingPasses(QRegister* q) {
    LoopEntry& loop = *innermost_;
    const int base = Core.ExprBase;
    ExprEntry& firstEntry = Core.ExprStack[base + 1];
    for (;;) {
      ++at_;
      if (loop.Count <= 1) return GreaterThan() ? Checked() : Outcome::NotCovered;
      --loop.Count;
      at_ = loop.Start;
      Core.ModifierFlags = 0;
      exprTop_ = base;
      if (Checked() != Outcome::Ran) return Outcome::Stopped;
      at_ += 2;
      Count(q, base, firstEntry);
      if (Checked() != Outcome::Ran) return Outcome::Stopped;
    }
  }

  // > inside an iteration: back to its < while passes remain, else the
  // iteration closes; false outside any iteration.
  bool GreaterThan() {
    if (innermost_ == nullptr) return false;
    LoopEntry& loop = *innermost_;
    int32_t count = loop.Count;
    if (count != -1) loop.Count = --count;
    if (count == -1 || count > 0) {
      at_ = loop.Start;
    } else {
      innermost_ = Innermost(static_cast<int>(innermost_ - Core.LoopStack) - 1);
    }
    Core.ModifierFlags = 0;
    exprTop_ = Core.ExprBase;
    return true;
  }

  const unsigned char* at_;
  int exprTop_;
  LoopEntry* innermost_;  // the entry of the innermost iteration, nullptr when none is open
};

// Runs commands from CommandCursor on while they have an inline form. The
// caller has made sure that nothing is traced. A pending abort is left to
// the driver, which stops after the next command.
inline QuickStop RunQuickForms() {
  if (Command.AbortFlag) return QuickStop::OtherCommand;
  QuickRun run;
  for (; !run.AtEnd(); run.Advance()) {
    const QuickRun::Outcome outcome = run.Step();
    if (outcome == QuickRun::Outcome::Stopped) return QuickStop::Interrupted;
    if (outcome == QuickRun::Outcome::NotCovered) {
      run.Store();
      return QuickStop::OtherCommand;
    }
  }
  run.Store();
  return QuickStop::End;
}
