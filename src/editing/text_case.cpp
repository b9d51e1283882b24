// ^V and ^W: the case conversion that later text arguments of searches, file
// names and tags receive (inserted text is never converted).
#include "base/search_string.h"
#include "core/expression.h"
#include "editing/editing.h"
#include "errors/errors.h"

namespace {

constexpr int LowerCaseMode = 0;
constexpr int NoConversion = 1;
constexpr int UpperCaseMode = 2;

// Without an argument the command's own mode; the argument 0 turns conversion off.
Result SetTextCaseMode(int mode) {
  if (!LevelIsEmpty()) {
    if (Result r = PopNumber(); !r.Done()) return r;
    if (Core.NumArg != 0) return Fail(ARG);
    mode = NoConversion;
  }
  SearchArea.TextCaseMode = mode;
  ClearArguments();
  return Success();
}

}  // namespace

Result CmdCtrlV() { return SetTextCaseMode(LowerCaseMode); }

Result CmdCtrlW() { return SetTextCaseMode(UpperCaseMode); }
