// A forward search with runs, checked against a reference that tries every
// candidate in turn with no shortcut: the matcher passes over candidates that
// cannot match after a run, and its scan passes over blocks of positions that
// its prefilter rules out, and it must find exactly what the reference finds.
// The texts reach over several vector blocks, with the letters in either case
// among filler, the gap anywhere, and the case rule either way.
#include <cctype>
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

bool Same(char t, char letter, bool caseBlind) {
  return t == letter || (caseBlind && std::tolower(t) == std::tolower(letter));
}

// The occurrence a candidate-by-candidate search finds, forward over the
// whole text: the first construct's run stops at the last candidate, later
// runs at the end of the text, and reaching past the end ends the search.
std::optional<std::pair<int, int>> Reference(const std::string& text, const std::vector<Token>& pattern,
                                             bool caseBlind) {
  const int last = static_cast<int>(text.size()) - 1;
  for (int start = 0; start <= last; ++start) {
    if (!Same(text[start], pattern[0].Letter, caseBlind)) continue;
    int end = start;
    if (pattern[0].Run) {
      while (end < last && Same(text[end + 1], pattern[0].Letter, caseBlind)) ++end;
    }
    bool matched = true;
    for (std::size_t k = 1; k < pattern.size() && matched; ++k) {
      if (++end > last) return std::nullopt;
      matched = Same(text[end], pattern[k].Letter, caseBlind);
      if (matched && pattern[k].Run) {
        while (end < last && Same(text[end + 1], pattern[k].Letter, caseBlind)) ++end;
      }
    }
    if (matched) return std::make_pair(start, end);
  }
  return std::nullopt;
}

// Short texts of the letters alone, or texts of up to 300 bytes where
// stretches of the letters (in either case) lie among filler, whose bytes
// differ from theirs in the case bit or in one other bit.
std::string RandomText(std::mt19937& random) {
  if (random() % 2 == 0) {
    std::string text(1 + random() % 24, 'a');
    for (char& c : text) c = "aab"[random() % 3];
    return text;
  }
  std::string text;
  const std::size_t size = 1 + random() % 300;
  while (text.size() < size) {
    const char* const bytes = random() % 4 == 0 ? "aabAB" : "zz!cq";
    for (int n = 1 + static_cast<int>(random() % 6); n > 0; --n) text += bytes[random() % 5];
  }
  text.resize(size);
  return text;
}

class RunReference : public SearchTest {};

TEST_F(RunReference, PassingOverCandidatesFindsWhatTryingEachFinds) {
  std::mt19937 random(20261222);
  for (int round = 0; round < 30000; ++round) {
    const std::string text = RandomText(random);
    std::vector<Token> pattern(1 + random() % 5);
    for (Token& t : pattern) t = {"abAB"[random() % (text.size() > 24 ? 4 : 2)], random() % 3 == 0};
    const bool caseBlind = random() % 2 == 0;
    ModeFlags.CtrlX = caseBlind ? 0 : 1;
    Load(text, static_cast<int32_t>(random() % (text.size() + 1)));
    PoisonOutsideText();
    SetSearchString(Encode(pattern));
    const ptrdiff_t last = TextSize() - 1;
    ASSERT_TRUE(FindOccurrence(1, 0, last, last).Done());
    const auto expected = Reference(text, pattern, caseBlind);
    ASSERT_EQ(Searching.SearchFound, expected.has_value()) << text << " / " << Encode(pattern);
    if (expected) {
      EXPECT_EQ(Searching.MatchStart, expected->first) << text << " / " << Encode(pattern);
      EXPECT_EQ(Searching.MatchEnd, expected->second) << text << " / " << Encode(pattern);
    }
  }
}

}  // namespace
