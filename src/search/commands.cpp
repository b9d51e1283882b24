// The search command handlers. Each refuses the modifier forms it does not
// take (the comma form first, then the double colon) with ILL naming the
// form, runs its kind of search, and clears the modifiers on success.
#include "buffer/edit_buffer.h"
#include "core/dispatch.h"
#include "core/expression.h"
#include "editing/editing.h"
#include "errors/errors.h"
#include "search/matcher.h"
#include "search/search.h"
#include "search/search_commands.h"

namespace {

struct RefusedForms {
  const char* Comma;        // the form shown when m,n is given, or nullptr when taken
  const char* DoubleColon;  // the same for ::
};

Result CheckModifiers(const RefusedForms& forms) {
  if ((Core.ModifierFlags & CommaFlag) && forms.Comma != nullptr) return FailWithString(ILL, forms.Comma);
  if ((Core.ModifierFlags & DoubleColonFlag) && forms.DoubleColon != nullptr) {
    return FailWithString(ILL, forms.DoubleColon);
  }
  return Success();
}

Result Finish(Result result) {
  if (!result.Done()) return result;
  Core.ModifierFlags = 0;
  return Success();
}

Result SearchCommand(const RefusedForms& forms, SearchKind kind) {
  if (Result r = CheckModifiers(forms); !r.Done()) return r;
  return Finish(ExecuteSearch(kind, nullptr));
}

Result ReplaceCommand(const RefusedForms& forms, SearchKind kind) {
  if (Result r = CheckModifiers(forms); !r.Done()) return r;
  return Finish(SearchAndReplace(kind));
}

// ::S and ::FS: a bounded search whose only candidate is the pointer.
Result AnchoredSearch(bool replacing) {
  if (!LevelIsEmpty()) return FailWithString(ILL, replacing ? "n::FS" : "n::S");
  if (Dot() == TextSize()) {
    if (Result r = PassOverSearchArguments(replacing); !r.Done()) return r;
    Core.ModifierFlags = 0;
    return PushNumber(0);
  }
  Core.ModifierFlags = static_cast<unsigned char>((Core.ModifierFlags & ~DoubleColonFlag) | ColonFlag | CommaFlag);
  Core.MArg = Dot();
  if (Result r = PushNumber(Dot() + 1); !r.Done()) return r;
  return replacing ? CmdFC() : CmdFB();
}

}  // namespace

Result CmdS() {
  if (Core.ModifierFlags & CommaFlag) return FailWithString(ILL, "m,nS");
  if (Core.ModifierFlags & DoubleColonFlag) return AnchoredSearch(false);
  return Finish(ExecuteSearch(SearchKind::InPage, nullptr));
}

Result CmdN() { return SearchCommand({"m,nN", "::N"}, SearchKind::WritingPages); }
Result CmdUnderscore() { return SearchCommand({"m,n_", "::_"}, SearchKind::ReadingPages); }
Result CmdEUnderscore() { return SearchCommand({"m,nE_", "::E_"}, SearchKind::DiscardingPages); }

Result CmdFS() {
  if (Core.ModifierFlags & CommaFlag) return FailWithString(ILL, "m,nFS");
  if (Core.ModifierFlags & DoubleColonFlag) return AnchoredSearch(true);
  return Finish(SearchAndReplace(SearchKind::InPage));
}

Result CmdFN() { return ReplaceCommand({"m,nFN", "::FN"}, SearchKind::WritingPages); }
Result CmdFUnderscore() { return ReplaceCommand({"m,nF_", "::F_"}, SearchKind::ReadingPages); }
Result CmdFB() { return SearchCommand({nullptr, "::FB"}, SearchKind::Bounded); }
Result CmdFC() { return ReplaceCommand({nullptr, "::FC"}, SearchKind::Bounded); }
Result CmdFK() { return SearchCommand({"m,nFK", "::FK"}, SearchKind::DeleteThrough); }

// The occurrence found goes, so that the pointer ends where it began.
Result CmdFD() {
  if (Result r = CheckModifiers({"m,nFD", "::FD"}); !r.Done()) return r;
  if (Result r = ExecuteSearch(SearchKind::InPage, nullptr); !r.Done()) return r;
  if (Searching.SearchFound) {
    if (Result r = DeleteLastString(); !r.Done()) return r;
  }
  Core.ModifierFlags = 0;
  return Success();
}

// Replaces the last string inserted or found: it is deleted, and the text
// argument, which always ends at ESC, is inserted as I inserts it.
Result CmdFR() {
  if (Result r = DeleteLastString(); !r.Done()) return r;
  Core.ModifierFlags = static_cast<unsigned char>(Core.ModifierFlags & ColonFlag);
  EmptyLevel();
  return CmdI();
}
