// The one flag command shared by ED, EH, ES, ET, EU, EV, EZ and ^X: without
// a value it yields the word, with n it sets it, and with m,n it clears the
// bits of m and then sets the bits of n.
#include "core/flags.h"

#include "base/mode_flags.h"
#include "core/dispatch.h"
#include "core/expression.h"
#include "errors/errors.h"

Result FlagCommand(int16_t& word) {
  if (!HasArgument()) return PushNumber(word);
  if (Result r = PopNumber(); !r.Done()) return r;
  const auto n = static_cast<uint16_t>(Core.NumArg);
  if (Core.ModifierFlags & CommaFlag) {
    const auto m = static_cast<uint16_t>(Core.MArg);
    word = static_cast<int16_t>((static_cast<uint16_t>(word) & ~m) | n);
  } else {
    word = static_cast<int16_t>(n);
  }
  ClearArguments();
  return Success();
}

Result CmdED() { return FlagCommand(ModeFlags.ED); }
Result CmdEH() { return FlagCommand(ModeFlags.EH); }
Result CmdES() { return FlagCommand(ModeFlags.ES); }
Result CmdEU() { return FlagCommand(ModeFlags.EU); }
Result CmdEV() { return FlagCommand(ModeFlags.EV); }
Result CmdEZ() { return FlagCommand(ModeFlags.EZ); }
Result CmdCtrlX() { return FlagCommand(ModeFlags.CtrlX); }

// ET keeps its two read-only bits whatever is stored, and refuses (after
// storing) a change of the bit that selects how 8-bit characters are shown.
Result CmdET() {
  const auto before = static_cast<uint16_t>(ModeFlags.ET);
  Result result = FlagCommand(ModeFlags.ET);
  const auto after = static_cast<uint16_t>(ModeFlags.ET);
  if (result.Done() && ((before ^ after) & EtEightBit)) result = Fail(NYI);
  constexpr uint16_t readOnly = EtReadOnly512 | EtReadOnly1024;
  ModeFlags.ET = static_cast<int16_t>((after & ~readOnly) | (before & readOnly));
  return result;
}
