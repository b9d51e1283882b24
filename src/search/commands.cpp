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

int CheckModifiers(const RefusedForms& forms) {
  if ((Core.ModifierFlags & CommaFlag) && forms.Comma != nullptr) return FailWithString(ILL, forms.Comma);
  if ((Core.ModifierFlags & DoubleColonFlag) && forms.DoubleColon != nullptr) {
    return FailWithString(ILL, forms.DoubleColon);
  }
  return 0;
}

int Finish(int result) {
  if (result < 0) return -1;
  Core.ModifierFlags = 0;
  return 0;
}

int SearchCommand(const RefusedForms& forms, SearchKind kind) {
  if (CheckModifiers(forms) < 0) return -1;
  return Finish(ExecuteSearch(kind, nullptr));
}

int ReplaceCommand(const RefusedForms& forms, SearchKind kind) {
  if (CheckModifiers(forms) < 0) return -1;
  return Finish(SearchAndReplace(kind));
}

// ::S and ::FS: a bounded search whose only candidate is the pointer.
Result AnchoredSearch(bool replacing) {
  if (!LevelIsEmpty()) return FailWithString(ILL, replacing ? "n::FS" : "n::S");
  if (Dot() == TextSize()) {
    if (PassOverSearchArguments(replacing) < 0) return -1;
    Core.ModifierFlags = 0;
    return PushNumber(0);
  }
  Core.ModifierFlags = static_cast<unsigned char>((Core.ModifierFlags & ~DoubleColonFlag) | ColonFlag | CommaFlag);
  Core.MArg = Dot();
  if (PushNumber(Dot() + 1) < 0) return -1;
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
  if (CheckModifiers({"m,nFD", "::FD"}) < 0) return -1;
  if (ExecuteSearch(SearchKind::InPage, nullptr) < 0) return -1;
  if (Searching.SearchFound && DeleteLastString() < 0) return -1;
  Core.ModifierFlags = 0;
  return 0;
}

// Replaces the last string inserted or found: it is deleted, and the text
// argument, which always ends at ESC, is inserted as I inserts it.
Result CmdFR() {
  if (DeleteLastString() < 0) return -1;
  Core.ModifierFlags = static_cast<unsigned char>(Core.ModifierFlags & ColonFlag);
  EmptyLevel();
  return CmdI();
}
