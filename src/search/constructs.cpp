// Reading and testing the match constructs. A construct is read when the
// matcher reaches it, so a malformed part of the search string is reported
// only once the comparison gets that far; reading never looks past the end
// of the string, whatever bytes it holds.
#include "search/constructs.h"

#include <algorithm>

#include "base/char_class.h"
#include "base/command_text.h"
#include "base/search_string.h"
#include "buffer/edit_buffer.h"
#include "errors/errors.h"
#include "qregisters/qregisters.h"
#include "search/interrupt_poll.h"
#include "search/runs.h"

namespace {

bool IsAnyChar(unsigned char) { return true; }
bool IsNotAlphanumeric(unsigned char c) { return !IsAlphanumeric(c); }
bool IsSymbolChar(unsigned char c) { return IsAlphanumeric(c) || c == '.' || c == '_' || c == '$'; }
bool IsBlank(unsigned char c) { return c == ' ' || c == '\t'; }

struct ClassCommand {
  unsigned char Letter;  // after ^E, upper case
  bool (*Test)(unsigned char);
};

constexpr ClassCommand ClassCommands[] = {
    {'A', IsLetter},       {'B', IsNotAlphanumeric}, {'C', IsSymbolChar}, {'D', IsDigit}, {'L', IsLineTerminator},
    {'R', IsAlphanumeric}, {'S', IsBlank},           {'V', IsLower},      {'W', IsUpper}, {'X', IsAnyChar},
};

// The sets of the ^E letters that stand for a class, indexed by letter.
struct ClassTable {
  CharSet Sets[26];
  bool Defined[26] = {};

  ClassTable() {
    for (const ClassCommand& command : ClassCommands) {
      const int index = command.Letter - 'A';
      for (int c = 0; c < 256; ++c) {
        if (command.Test(static_cast<unsigned char>(c))) Sets[index].Add(static_cast<unsigned char>(c));
      }
      Defined[index] = true;
    }
  }
};

const ClassTable& Classes() {
  static const ClassTable table;
  return table;
}

const CharSet& ClassOf(unsigned char letter) { return Classes().Sets[letter - 'A']; }

// The set a ^EG construct built during the current search, kept under the
// construct's distance from the end of the pattern: no register changes while
// a search runs, so the set is built from the register's text once.
struct RegisterSet {
  uint64_t Search = 0;
  CharSet Set;
};

RegisterSet RegisterSets[SearchStringSize];

Result ReadRegisterSet(const MatchContext& m, const unsigned char* name, Construct& c) {
  if (name == m.PatternEnd) return Fail(ICE);
  const bool local = *name == '.';
  if (local && name + 1 == m.PatternEnd) return Fail(ICE);
  const unsigned char nameChar = name[local ? 1 : 0];
  if (QRegisterIndex(nameChar) < 0) return FailWithChar(IQN, nameChar);
  c.Next = name + (local ? 2 : 1);
  const ptrdiff_t key = m.PatternEnd - name;
  RegisterSet* const known = key < static_cast<ptrdiff_t>(SearchStringSize) ? &RegisterSets[key] : nullptr;
  if (known != nullptr && known->Search == CurrentSearchNumber()) {
    c.Class.Merge(known->Set);
    return Success();
  }
  // The name has been checked, so it cannot fail on a character of its own,
  // nor step past the end of the string.
  const unsigned char* lastOfName = nullptr;
  if (Result r = SelectQRegisterWithin(name, m.PatternEnd - 1, lastOfName); !r.Done()) return r;
  const QRegister& q = *QRegisters.CurrentQRegister;
  CharSet set;
  for (const unsigned char* t = q.TextStart; t != q.TextEnd; ++t) set.Add(*t);
  c.Class.Merge(set);
  if (known != nullptr) *known = {CurrentSearchNumber(), set};
  return SearchMustStop(q.TextEnd - q.TextStart) ? Failure() : Success();
}

Result ReadRepetition(const MatchContext& m, const unsigned char* operand, Construct& c) {
  if (operand == m.PatternEnd) return Fail(ICE);
  if (Result r = ReadConstruct(m, operand, c); !r.Done()) return r;
  c.Reach = Extent::Run;
  return Success();
}

// Digits up to '>'; 8 and 9 count as themselves. The value is held at 256
// once it exceeds 255, which is all the check needs.
Result ReadOctalCode(const MatchContext& m, const unsigned char* digits, Construct& c) {
  int value = 0;
  const unsigned char* q = digits;
  for (; q != m.PatternEnd && IsDigit(*q); ++q) value = std::min(value * 8 + (*q - '0'), 256);
  if (q == m.PatternEnd || *q != '>' || value > 255) return Fail(ICE);
  c.Class.Add(static_cast<unsigned char>(value));
  c.Next = q + 1;
  return Success();
}

// The alternatives of ^E[ ] from q, each one construct, separated by ',' and
// closed by ']': `take` is given each one's start and moves it past the
// construct; `next` becomes the pattern after the ']'.
template <typename Take>
Result WalkAlternatives(const MatchContext& m, const unsigned char* q, const unsigned char*& next, Take take) {
  if (q != m.PatternEnd && *q == ']') {
    next = q + 1;
    return Success();
  }
  for (;;) {
    if (q == m.PatternEnd) return Fail(ICE);
    if (Result r = take(q); !r.Done()) return r;
    if (q == m.PatternEnd || (*q != ',' && *q != ']')) return Fail(ICE);
    if (*q == ']') break;
    ++q;
  }
  next = q + 1;
  return Success();
}

// Reads the alternative at q into `set` and moves q past it.
Result ReadAlternative(const MatchContext& m, const unsigned char*& q, CharSet& set) {
  Construct alternative;
  if (Result r = ReadConstruct(m, q, alternative); !r.Done()) return r;
  set.Merge(alternative.Class);
  q = alternative.Next;
  return Success();
}

Result ReadAlternatives(const MatchContext& m, const unsigned char* q, Construct& c) {
  c.Reach = Extent::Choice;
  return WalkAlternatives(m, q, c.Next, [&](const unsigned char*& at) { return ReadAlternative(m, at, c.Class); });
}

Result ReadECommand(const MatchContext& m, const unsigned char* p, Construct& c) {
  if (p + 1 == m.PatternEnd) return Fail(ICE);
  const unsigned char letter = FoldUpper(p[1]);
  const unsigned char* const operand = p + 2;
  switch (letter) {
    case 'G': return ReadRegisterSet(m, operand, c);
    case 'M': return ReadRepetition(m, operand, c);
    case '<': return ReadOctalCode(m, operand, c);
    case '[': return ReadAlternatives(m, operand, c);
    default:
      if (!IsUpper(letter) || !Classes().Defined[letter - 'A']) return Fail(ICE);
      c.Class = ClassOf(letter);
      c.Reach = letter == 'S' ? Extent::Run : Extent::Single;
      c.Next = operand;
      return Success();
  }
}

Result ReadNegation(const MatchContext& m, const unsigned char* p, Construct& c) {
  if (p + 1 == m.PatternEnd) return Fail(ISS);
  if (Result r = ReadConstruct(m, p + 1, c); !r.Done()) return r;
  c.Class.Invert();
  c.Reach = Extent::Single;
  return Success();
}

// ^EM c: a match of c, then every following position that c's class holds.
Result MatchRepetition(const MatchContext& m, const unsigned char* operand, ptrdiff_t position, ConstructTest& test) {
  if (operand == m.PatternEnd) return Fail(ICE);
  if (Result r = MatchConstruct(m, operand, position, test); !r.Done()) return r;
  test.Reach = Extent::Run;
  if (!test.Matched) return Success();
  return ReachOfRun(m, operand - 2, test.Class, test.Last);
}

// ^E[ ]: the alternatives are tried in order and the first that matches
// decides how far the construct reaches; those after it are only read.
Result MatchAlternatives(const MatchContext& m, const unsigned char* q, ptrdiff_t position, ConstructTest& test) {
  test = ConstructTest{};
  test.Last = position;
  test.Reach = Extent::Choice;
  return WalkAlternatives(m, q, test.Next, [&](const unsigned char*& at) {
    if (test.Matched) return ReadAlternative(m, at, test.Class);
    ConstructTest alternative;
    if (Result r = MatchConstruct(m, at, position, alternative); !r.Done()) return r;
    test.Matched = alternative.Matched;
    if (test.Matched) test.Last = alternative.Last;
    test.Class.Merge(alternative.Class);
    at = alternative.Next;
    return Success();
  });
}

}  // namespace

Result ReadConstruct(const MatchContext& m, const unsigned char* p, Construct& c) {
  c = Construct{};
  switch (*p) {
    case ConstructCtrlX: c.Class = ClassOf('X'); break;
    case ConstructCtrlS: c.Class = ClassOf('B'); break;
    case ConstructCtrlN: return ReadNegation(m, p, c);
    case ConstructCtrlE: return ReadECommand(m, p, c);
    default: c.Class = OrdinaryByteClass(*p, m.CaseBlind); break;
  }
  c.Next = p + 1;
  return Success();
}

CharSet OrdinaryByteClass(unsigned char b, bool caseBlind) {
  CharSet set;
  set.Add(b);
  if (caseBlind && IsLetter(b)) set.Add(static_cast<unsigned char>(b ^ 32));
  return set;
}

int OctalCodeValue(const unsigned char* p) {
  int value = 0;
  for (const unsigned char* q = p + 2; IsDigit(*q); ++q) value = value * 8 + (*q - '0');
  return value;
}

// ^N c matches where c does not, and c's match at a position depends on the
// character there alone, so it is tested through its class: a run under ^N is
// never extended.
Result MatchConstruct(const MatchContext& m, const unsigned char* p, ptrdiff_t position, ConstructTest& test) {
  const unsigned char letter = *p == ConstructCtrlE && p + 1 != m.PatternEnd ? FoldUpper(p[1]) : 0;
  if (letter == 'M') return MatchRepetition(m, p + 2, position, test);
  if (letter == '[') return MatchAlternatives(m, p + 2, position, test);
  Construct c;
  if (Result r = ReadConstruct(m, p, c); !r.Done()) return r;
  test.Class = c.Class;
  test.Next = c.Next;
  test.Reach = c.Reach;
  test.Last = position;
  test.Matched = c.Class.Has(CharAt(position));
  return test.Matched && c.Reach == Extent::Run ? ReachOfRun(m, p, c.Class, test.Last) : Success();
}
