// A forward search with runs, checked against a reference that tries every
// candidate in turn with no shortcut: the matcher passes over candidates that
// cannot match after a run, and must find exactly what the reference finds.
#include <optional>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "search/matcher.h"
#include "search_fixture.h"

namespace {

constexpr char CtrlE = 5;

// One construct of the small pattern language of this test.
struct Token {
  char Letter;  // the character matched
  bool Run;     // ^EM of that character
};

std::string Encode(const std::vector<Token>& pattern) {
  std::string text;
  for (const Token& t : pattern) {
    if (t.Run) text += {CtrlE, 'M'};
    text += t.Letter;
  }
  return text;
}

// The occurrence a candidate-by-candidate search finds, forward over the
// whole text: the first construct's run stops at the last candidate, later
// runs at the end of the text, and reaching past the end ends the search.
std::optional<std::pair<int, int>> Reference(const std::string& text, const std::vector<Token>& pattern) {
  const int last = static_cast<int>(text.size()) - 1;
  for (int start = 0; start <= last; ++start) {
    if (text[start] != pattern[0].Letter) continue;
    int end = start;
    if (pattern[0].Run) {
      while (end < last && text[end + 1] == pattern[0].Letter) ++end;
    }
    bool matched = true;
    for (std::size_t k = 1; k < pattern.size() && matched; ++k) {
      if (++end > last) return std::nullopt;
      matched = text[end] == pattern[k].Letter;
      if (matched && pattern[k].Run) {
        while (end < last && text[end + 1] == pattern[k].Letter) ++end;
      }
    }
    if (matched) return std::make_pair(start, end);
  }
  return std::nullopt;
}

class RunReference : public SearchTest {};

TEST_F(RunReference, PassingOverCandidatesFindsWhatTryingEachFinds) {
  std::mt19937 random(20261222);
  for (int round = 0; round < 20000; ++round) {
    std::string text(1 + random() % 24, 'a');
    for (char& c : text) c = "aab"[random() % 3];
    std::vector<Token> pattern(1 + random() % 4);
    for (Token& t : pattern) t = {"ab"[random() % 2], random() % 2 == 0};
    Load(text, static_cast<int32_t>(random() % (text.size() + 1)));
    SetSearchString(Encode(pattern));
    const ptrdiff_t last = TextSize() - 1;
    ASSERT_EQ(FindOccurrence(1, 0, last, last), 0);
    const auto expected = Reference(text, pattern);
    ASSERT_EQ(SearchFound, expected.has_value()) << text << " / " << Encode(pattern);
    if (expected) {
      EXPECT_EQ(MatchStart, expected->first) << text << " / " << Encode(pattern);
      EXPECT_EQ(MatchEnd, expected->second) << text << " / " << Encode(pattern);
    }
  }
}

}  // namespace
