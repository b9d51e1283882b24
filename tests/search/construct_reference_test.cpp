// Searches with ^X, register sets, runs, ^N and ^E[ ] nested in one another, forward and
// backward, checked against a reference that tries every candidate in turn
// and tests every construct afresh: the matcher tests ^N through the class
// alone, remembers how far each run reached, passes over candidates and plans
// the first construct once for all the occurrences of a count, scans with a
// prefilter over blocks of positions, and must still find exactly what the
// reference finds, occurrence after occurrence. Long texts put the letters,
// in either case, among filler over several vector blocks; the case rule is
// taken either way.
#include <cctype>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "qregisters/qregisters.h"
#include "search/matcher.h"
#include "search_fixture.h"

namespace {

constexpr char CtrlE = 5;
constexpr char CtrlN = 14;
constexpr char CtrlX = 24;
// The register whose text is the set of ^EG.
constexpr char SetRegister = 'q';
constexpr char SetText[] = "bc";

struct Node {
  enum class Kind { Letter, Any, Set, Run, Not, Choice } What = Kind::Letter;
  char Letter = 'a';
  std::vector<Node> Parts;  // Run and Not: one; Choice: the alternatives
};

using Kind = Node::Kind;

std::string Encode(const Node& n) {
  switch (n.What) {
    case Kind::Letter: return std::string(1, n.Letter);
    case Kind::Any: return std::string(1, CtrlX);
    case Kind::Set: return std::string{CtrlE, 'G', SetRegister};
    case Kind::Run: return std::string{CtrlE, 'M'} + Encode(n.Parts[0]);
    case Kind::Not: return std::string(1, CtrlN) + Encode(n.Parts[0]);
    case Kind::Choice: break;
  }
  std::string text{CtrlE, '['};
  for (std::size_t i = 0; i < n.Parts.size(); ++i) {
    if (i > 0) text += ',';
    text += Encode(n.Parts[i]);
  }
  return text + "]";
}

std::string Encode(const std::vector<Node>& pattern) {
  std::string text;
  for (const Node& n : pattern) text += Encode(n);
  return text;
}

bool CaseBlind = true;

bool Matches(const Node& n, char c) {
  switch (n.What) {
    case Kind::Letter: return c == n.Letter || (CaseBlind && std::tolower(c) == std::tolower(n.Letter));
    case Kind::Any: return true;
    case Kind::Set: return std::string_view(SetText).find(c) != std::string_view::npos;
    case Kind::Run: return Matches(n.Parts[0], c);
    case Kind::Not: return !Matches(n.Parts[0], c);
    case Kind::Choice: break;
  }
  for (const Node& alternative : n.Parts) {
    if (Matches(alternative, c)) return true;
  }
  return false;
}

// The last position that n covers when tested at `at`, or -1; runs stop at `limit`.
int Reach(const Node& n, const std::string& text, int at, int limit) {
  if (!Matches(n, text[at])) return -1;
  if (n.What == Kind::Run) {
    int end = Reach(n.Parts[0], text, at, limit);
    while (end < limit && Matches(n.Parts[0], text[end + 1])) ++end;
    return end;
  }
  if (n.What == Kind::Choice) {
    for (const Node& alternative : n.Parts) {
      if (const int end = Reach(alternative, text, at, limit); end >= 0) return end;
    }
  }
  return at;
}

using Occurrence = std::optional<std::pair<int, int>>;

// The constructs after the first, from end + 1 on; false at a mismatch or
// past the end of the text, where `over` tells that a forward search ends.
bool CompareRest(const std::vector<Node>& pattern, const std::string& text, int& end, bool& over) {
  const int last = static_cast<int>(text.size()) - 1;
  for (std::size_t k = 1; k < pattern.size(); ++k) {
    if (++end > last) {
      over = true;
      return false;
    }
    end = Reach(pattern[k], text, end, last);
    if (end < 0) return false;
  }
  return true;
}

// Forward every candidate is tried; a leading run stops at the last candidate.
Occurrence ReferenceForward(const std::string& text, const std::vector<Node>& pattern, int from) {
  const int last = static_cast<int>(text.size()) - 1;
  for (int start = from; start <= last; ++start) {
    if (!Matches(pattern[0], text[start])) continue;
    int end = start;
    if (pattern[0].What == Kind::Run) {
      while (end < last && Matches(pattern[0], text[end + 1])) ++end;
    }
    bool over = false;
    if (CompareRest(pattern, text, end, over)) return std::make_pair(start, end);
    if (over) return std::nullopt;
  }
  return std::nullopt;
}

// Backward a leading run reaches down from the candidate found first, and the
// next candidate lies below the whole run.
Occurrence ReferenceBackward(const std::string& text, const std::vector<Node>& pattern, int from) {
  for (int found = from; found >= 0; --found) {
    if (!Matches(pattern[0], text[found])) continue;
    int start = found;
    if (pattern[0].What == Kind::Run) {
      while (start > 0 && Matches(pattern[0], text[start - 1])) --start;
    }
    int end = found;
    bool over = false;
    if (CompareRest(pattern, text, end, over)) return std::make_pair(start, end);
    found = start;
  }
  return std::nullopt;
}

Node RandomNode(std::mt19937& random, int depth) {
  Node n;
  switch (random() % (depth > 0 ? 11 : 6)) {
    case 0:
    case 1:
    case 2:
    case 3: n.Letter = "aaabbcA"[random() % 7]; return n;
    case 4: n.What = Kind::Any; return n;
    case 5: n.What = Kind::Set; return n;
    case 6:
    case 7: n.What = Kind::Run; break;
    case 8: n.What = Kind::Not; break;
    default:
      n.What = Kind::Choice;
      for (int i = static_cast<int>(random() % 4); i > 0; --i) n.Parts.push_back(RandomNode(random, depth - 1));
      return n;
  }
  n.Parts.push_back(RandomNode(random, depth - 1));
  return n;
}

// Stretches of one letter, so that runs grow long; in long texts, among
// stretches of filler.
std::string RandomText(std::mt19937& random) {
  const bool longText = random() % 3 == 0;
  const char* const letters = longText ? "aaabbcAB" : "aaabbc";
  std::string text;
  for (int pieces = 1 + static_cast<int>(random() % (longText ? 40 : 8)); pieces > 0; --pieces) {
    const bool filler = longText && random() % 2 == 0;
    text += std::string(1 + random() % 9, filler ? "z!q"[random() % 3] : letters[random() % (longText ? 8 : 6)]);
  }
  return text;
}

class ConstructReference : public SearchTest {
 protected:
  void SetUp() override {
    SearchTest::SetUp();
    QRegisters.CurrentQRegister = &QRegisters.GlobalQRegisters[QRegisterIndex(SetRegister)];
    ASSERT_TRUE(AppendQRegisterText(reinterpret_cast<const unsigned char*>(SetText), sizeof SetText - 1).Done());
  }
  void TearDown() override {
    EmptyQRegister(QRegisters.GlobalQRegisters[QRegisterIndex(SetRegister)]);
    SearchTest::TearDown();
  }
};

TEST_F(ConstructReference, EveryOccurrenceOfACountIsTheOneTryingEachCandidateFinds) {
  std::mt19937 random(20270105);
  for (int round = 0; round < 20000; ++round) {
    const std::string text = RandomText(random);
    std::vector<Node> pattern(1 + random() % 4);
    for (Node& n : pattern) n = RandomNode(random, 2);
    const std::string encoded = Encode(pattern);
    SetSearchString(encoded);
    CaseBlind = random() % 2 == 0;
    ModeFlags.CtrlX = CaseBlind ? 0 : 1;
    Load(text, static_cast<int32_t>(random() % (text.size() + 1)));
    PoisonOutsideText();
    const int last = static_cast<int>(text.size()) - 1;
    const bool forward = random() % 2 == 0;
    SearchPlan plan;
    int candidate = forward ? 0 : last;
    for (int occurrence = 0;; ++occurrence) {
      SCOPED_TRACE(testing::Message() << "round " << round << ", occurrence " << occurrence << ", case-blind "
                                      << CaseBlind << ", text " << text << ", pattern "
                                      << testing::PrintToString(encoded));
      const Occurrence expected =
          forward ? ReferenceForward(text, pattern, candidate) : ReferenceBackward(text, pattern, candidate);
      ASSERT_TRUE(FindOccurrence(plan, forward ? 1 : -1, candidate, forward ? last : 0, last).Done());
      ASSERT_EQ(Searching.SearchFound, expected.has_value());
      if (!expected) break;
      ASSERT_EQ(Searching.MatchStart, expected->first);
      ASSERT_EQ(Searching.MatchEnd, expected->second);
      candidate = forward ? expected->second + 1 : expected->first - 1;
      if (candidate < 0 || candidate > last) break;
    }
  }
}

}  // namespace
