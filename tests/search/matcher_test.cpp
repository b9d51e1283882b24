// The matcher through its own interface: occurrences on both sides of the
// gap and across it, a cross-check of plain strings against a naive search
// at every gap position, the scan with its prefilter and each of its block
// kernels, and the register name read while matching.
#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "base/command_text.h"
#include "qregisters/qregisters.h"
#include "search/matcher.h"
#include "search/probe_scan.h"
#include "search/scan.h"
#include "search_fixture.h"

namespace {

constexpr char CtrlE = 5;
constexpr char CtrlX = 24;

class MatcherTest : public SearchTest {
 protected:
  static ptrdiff_t Last() { return TextSize() - 1; }
};

TEST_F(MatcherTest, FindsAnOccurrenceWhereverTheGapStands) {
  const std::string text = "xxabcxxabc";
  SetSearchString("aBc");
  for (int32_t dot = 0; dot <= static_cast<int32_t>(text.size()); ++dot) {
    Load(text, dot);
    ASSERT_TRUE(FindOccurrence(1, 0, Last(), Last()).Done());
    ASSERT_TRUE(Searching.SearchFound) << dot;
    EXPECT_EQ(Searching.MatchStart, 2) << dot;
    EXPECT_EQ(Searching.MatchEnd, 4) << dot;
    EXPECT_EQ(EditBuffer.LastStringLength, -3) << dot;
    ASSERT_TRUE(FindOccurrence(-1, Last(), 0, Last()).Done());
    ASSERT_TRUE(Searching.SearchFound) << dot;
    EXPECT_EQ(Searching.MatchStart, 7) << dot;
    EXPECT_EQ(Dot(), dot);
  }
}

TEST_F(MatcherTest, KeepsToTheCandidateLimits) {
  Load("abcabc", 3);
  SetSearchString("abc");
  ASSERT_TRUE(FindOccurrence(1, 1, 2, Last()).Done());
  EXPECT_FALSE(Searching.SearchFound);
  ASSERT_TRUE(FindOccurrence(1, 1, 3, Last()).Done());
  EXPECT_TRUE(Searching.SearchFound);
  EXPECT_EQ(Searching.MatchStart, 3);
  ASSERT_TRUE(FindOccurrence(-1, 2, 1, Last()).Done());
  EXPECT_FALSE(Searching.SearchFound);
  EditBuffer.LastStringLength = 7;
  ASSERT_TRUE(FindOccurrence(1, 4, Last(), Last()).Done());
  EXPECT_FALSE(Searching.SearchFound);
  EXPECT_EQ(EditBuffer.LastStringLength, 7);
}

TEST_F(MatcherTest, AForwardRunStopsAtTheExtentLimit) {
  Load("xaaaa", 0);
  SetSearchString(std::string("x") + CtrlE + "Ma");
  ASSERT_TRUE(FindOccurrence(1, 0, 0, 2).Done());
  ASSERT_TRUE(Searching.SearchFound);
  EXPECT_EQ(Searching.MatchEnd, 2);
}

// The plain strings and ^X of a small alphabet, in either case, against a
// naive comparison of every candidate, with the gap at every position.
bool NaiveMatchAt(const std::string& text, const std::string& pattern, std::size_t at, bool exact) {
  if (at + pattern.size() > text.size()) return false;
  for (std::size_t i = 0; i < pattern.size(); ++i) {
    const auto p = static_cast<unsigned char>(pattern[i]);
    const auto t = static_cast<unsigned char>(text[at + i]);
    const bool same = exact ? p == t : std::tolower(p) == std::tolower(t);
    if (p != CtrlX && !same) return false;
  }
  return true;
}

TEST_F(MatcherTest, AgreesWithANaiveSearchOfPlainStrings) {
  std::mt19937 random(12345);
  const std::string alphabet = "aAbB \xC1\xE1";
  for (int round = 0; round < 3000; ++round) {
    std::string text(random() % 200, ' ');
    for (char& c : text) c = alphabet[random() % alphabet.size()];
    std::string pattern(1 + random() % 5, ' ');
    for (char& c : pattern) c = random() % 8 == 0 ? CtrlX : alphabet[random() % alphabet.size()];
    SetSearchString(pattern);
    const bool exact = random() % 3 == 0;
    ModeFlags.CtrlX = exact ? -1 : 0;
    Load(text, static_cast<int32_t>(random() % (text.size() + 1)));
    const ptrdiff_t from = text.empty() ? 0 : static_cast<ptrdiff_t>(random() % text.size());
    ptrdiff_t expected = -1;
    for (std::size_t at = static_cast<std::size_t>(from); at < text.size() && expected < 0; ++at) {
      if (NaiveMatchAt(text, pattern, at, exact)) expected = static_cast<ptrdiff_t>(at);
    }
    ASSERT_TRUE(FindOccurrence(1, from, Last(), Last()).Done());
    ASSERT_EQ(Searching.SearchFound ? Searching.MatchStart : -1, expected)
        << round << " [" << text << "] [" << pattern << "]";
    expected = -1;
    for (ptrdiff_t at = from; at >= 0 && expected < 0; --at) {
      if (NaiveMatchAt(text, pattern, static_cast<std::size_t>(at), exact)) expected = at;
    }
    ASSERT_TRUE(FindOccurrence(-1, from, 0, Last()).Done());
    ASSERT_EQ(Searching.SearchFound ? Searching.MatchStart : -1, expected)
        << round << " [" << text << "] [" << pattern << "]";
  }
}

// One occurrence among filler, at every position against every gap position,
// in texts of one or more vector blocks: the prefilter's tests then fall on
// the last positions before the gap, on the gap's far side and on the end of
// the text, where nothing outside the text may be read.
TEST_F(MatcherTest, FindsTheOccurrenceAtTheEdgesOfThePieces) {
  const std::string patterns[] = {"eqxj", std::string("e") + CtrlX + "ttttq", "Zq"};
  const std::string occurrences[] = {"EQXJ", "exttttQ", "zq"};
  for (std::size_t which = 0; which < 3; ++which) {
    SetSearchString(patterns[which]);
    const std::string& occurrence = occurrences[which];
    for (const std::size_t size : {40u, 64u, 65u, 97u}) {
      for (std::size_t at = 0; at + occurrence.size() <= size; ++at) {
        std::string text(size, 'e');
        text.replace(at, occurrence.size(), occurrence);
        for (int32_t dot = 0; dot <= static_cast<int32_t>(size); ++dot) {
          Load(text, dot);
          PoisonOutsideText();
          ASSERT_TRUE(FindOccurrence(1, 0, Last(), Last()).Done());
          ASSERT_TRUE(Searching.SearchFound) << which << " " << size << " " << at << " " << dot;
          ASSERT_EQ(Searching.MatchStart, static_cast<ptrdiff_t>(at)) << which << " " << size << " " << dot;
        }
      }
    }
  }
}

// The scan on its own: first classes of one, two (differing in one bit or
// not) and more bytes, followed or not by ordinary bytes in either case, over
// texts of several vector blocks with the gap anywhere. The prefilter may
// test any of the following bytes: the scan stops at the first member whose
// tested bytes pass, never after the first position where all of them match.
bool FollowingMatch(const std::string& text, ptrdiff_t p, const std::string& following, bool caseBlind) {
  for (std::size_t k = 0; k < following.size(); ++k) {
    const std::size_t at = static_cast<std::size_t>(p) + 1 + k;
    if (at >= text.size()) return true;
    if (!OrdinaryByteClass(static_cast<unsigned char>(following[k]), caseBlind)
             .Has(static_cast<unsigned char>(text[at]))) {
      return false;
    }
  }
  return true;
}

// Each test of a prefiltered plan is the class of the first construct or of
// one of the following bytes, byte for byte.
void ExpectTestsOfTheString(const ScanPlan& plan, const CharSet& first, const std::string& following, bool caseBlind) {
  if (plan.How != ScanPlan::Method::Probed) return;
  ASSERT_TRUE(plan.Probes.Count >= 1 && plan.Probes.Count <= 3);
  for (int i = 0; i < plan.Probes.Count; ++i) {
    const Probe& test = plan.Probes.Tests[i];
    ASSERT_TRUE(test.Offset >= 0 && test.Offset <= static_cast<ptrdiff_t>(following.size()));
    const auto byte = static_cast<unsigned char>(test.Offset == 0 ? 0 : following[test.Offset - 1]);
    const CharSet expected = test.Offset == 0 ? first : OrdinaryByteClass(byte, caseBlind);
    for (int c = 0; c < 256; ++c) {
      ASSERT_EQ(ProbePasses(test, static_cast<unsigned char>(c)), expected.Has(static_cast<unsigned char>(c))) << c;
    }
  }
}

TEST_F(MatcherTest, TheScanFindsTheFirstMemberInEitherDirection) {
  std::mt19937 random(99);
  const std::string classes[] = {"e", "eE", "xq", std::string("\0\xFF", 2), "@`", "eExq", "zeExq@`"};
  const std::string noise = std::string("eExq@`\xFF", 7) + '\0';
  for (int round = 0; round < 4000; ++round) {
    std::string text(1 + random() % 300, 'z');
    for (char& c : text) c = random() % 4 == 0 ? noise[random() % noise.size()] : 'z';
    Load(text, static_cast<int32_t>(random() % (text.size() + 1)));
    PoisonOutsideText();
    CharSet first;
    for (char c : classes[random() % 7]) first.Add(static_cast<unsigned char>(c));
    std::string following(random() % 5, 'z');
    for (char& c : following) c = noise[random() % 7];
    const bool caseBlind = random() % 2 == 0;
    ScanPlan plan;
    PlanScan(first, reinterpret_cast<const unsigned char*>(following.data()), static_cast<ptrdiff_t>(following.size()),
             caseBlind, plan);
    ExpectTestsOfTheString(plan, first, following, caseBlind);
    const ptrdiff_t from = static_cast<ptrdiff_t>(random() % text.size());
    const ptrdiff_t to = from + static_cast<ptrdiff_t>(random() % (text.size() - from));
    const ptrdiff_t found = ScanForward(plan, from, to);
    ptrdiff_t expected = -1;
    ptrdiff_t match = -1;
    for (ptrdiff_t p = to; p >= from; --p) {
      if (!first.Has(static_cast<unsigned char>(text[p]))) continue;
      bool passes = true;
      for (int i = 0; i < plan.Probes.Count && plan.How == ScanPlan::Method::Probed; ++i) {
        const Probe& test = plan.Probes.Tests[i];
        const std::size_t at = static_cast<std::size_t>(p + test.Offset);
        if (at < text.size()) {
          passes = passes && ProbePasses(test, static_cast<unsigned char>(text[at]));
        }
      }
      if (passes) expected = p;
      if (FollowingMatch(text, p, following, caseBlind)) match = p;
    }
    ASSERT_EQ(found, expected) << round;
    if (match >= 0) {
      ASSERT_TRUE(found >= 0 && found <= match) << round;
    }
    ptrdiff_t last = -1;
    for (ptrdiff_t p = to; p >= from && last < 0; --p) {
      if (first.Has(static_cast<unsigned char>(text[p]))) last = p;
    }
    ASSERT_EQ(ScanBackward(plan, to, from), last) << round;
  }
}

// Every block kernel the machine runs marks what the byte tests mark, and
// reads nothing past the last byte it may read: the bytes lie in a vector of
// exactly that size.
TEST(ProbeKernels, EveryKernelFindsTheFirstCandidateWhoseTestsPass) {
  std::mt19937 random(4242);
  const std::string alphabet = std::string("aAbB@`\xC1\xE1", 8) + '\0';
  for (int round = 0; round < 3000; ++round) {
    ProbeSet set;
    set.Count = 1 + static_cast<int>(random() % 3);
    for (Probe& test : set.Tests) {
      const auto a = static_cast<unsigned char>(alphabet[random() % alphabet.size()]);
      const auto b = static_cast<unsigned char>(alphabet[random() % alphabet.size()]);
      const auto difference = static_cast<unsigned char>(a ^ b);
      const bool oneBit = difference != 0 && (difference & (difference - 1)) == 0;
      test = oneBit ? Probe{0, difference, static_cast<unsigned char>(a | b), static_cast<unsigned char>(a | b)}
                    : Probe{0, 0, a, b};
      test.Offset = random() % 6;
    }
    for (int i = 0; i < set.Count; ++i) {
      set.Reach = std::max(set.Reach, set.Tests[i].Offset);
      set.Pairs = set.Pairs || set.Tests[i].WantA != set.Tests[i].WantB;
    }
    const ptrdiff_t count = 1 + random() % 300;
    std::vector<unsigned char> bytes(static_cast<std::size_t>(count + set.Reach));
    for (unsigned char& b : bytes) b = random() % 16 == 0 ? alphabet[random() % alphabet.size()] : 'z';
    ptrdiff_t expected = -1;
    for (ptrdiff_t i = count - 1; i >= 0; --i) {
      bool passes = true;
      for (int k = 0; k < set.Count; ++k) passes = passes && ProbePasses(set.Tests[k], bytes[i + set.Tests[k].Offset]);
      if (passes) expected = i;
    }
    for (int kernel = 0; kernel < ProbeKernelCount(); ++kernel) {
      ptrdiff_t scanned = 0;
      const ptrdiff_t found = FindProbedWith(kernel, set, bytes.data(), count, scanned);
      if (found >= 0) {
        ASSERT_EQ(found, expected) << round << " kernel " << kernel;
      } else {
        ASSERT_TRUE(scanned <= count && count - scanned < 32) << round << " kernel " << kernel;
        ASSERT_TRUE(expected < 0 || expected >= scanned) << round << " kernel " << kernel;
      }
    }
  }
}

TEST_F(MatcherTest, TheRegisterNameIsReadInsideTheSearchString) {
  Load("abzc", 0);
  ASSERT_EQ(QRegisterIndex('q'), 26);
  QRegisters.CurrentQRegister = &QRegisters.GlobalQRegisters[26];
  ASSERT_TRUE(AppendQRegisterText(reinterpret_cast<const unsigned char*>("zy"), 2).Done());
  const std::string command = "Sxyz";
  SetCommandText(command);
  ++Command.CommandCursor;
  const unsigned char* const cursor = Command.CommandCursor;
  SetSearchString(std::string(1, CtrlE) + "Gq");
  ASSERT_TRUE(FindOccurrence(1, 0, Last(), Last()).Done());
  EXPECT_TRUE(Searching.SearchFound);
  EXPECT_EQ(Searching.MatchStart, 2);
  EXPECT_EQ(Command.CommandCursor, cursor);
  EXPECT_EQ(Command.CommandEnd, Command.CommandStart + command.size() - 1);
  SetSearchString(std::string(1, CtrlE) + "G.%");
  EXPECT_TRUE(FindOccurrence(1, 0, Last(), Last()).Failed());
  EXPECT_EQ(Errors.LastError, IQN);
  EXPECT_EQ(Command.CommandCursor, cursor);
  EXPECT_EQ(Command.CommandEnd, Command.CommandStart + command.size() - 1);
  EmptyQRegister(QRegisters.GlobalQRegisters[26]);
}

TEST_F(MatcherTest, MalformedConstructsAreNeverReadPastTheString) {
  Load("a<1", 0);
  const char* malformed[] = {"\x05",  "\x05<", "\x05<1", "\x05[", "\x05[a",    "\x05[a,",
                             "\x05M", "\x05G", "\x05G.", "\x0e",  "\x05M\x0e", "\x05[\x05M"};
  for (const char* pattern : malformed) {
    // Each pattern sits at the very end of a string whose next byte would be
    // taken for the missing part if the reader ran past the end.
    std::string full = std::string(pattern) + "a>,]";
    std::memcpy(SearchArea.SearchString, full.data(), full.size());
    SearchArea.SearchStringLength = std::strlen(pattern);
    Errors.LastError = -1;
    EXPECT_TRUE(FindOccurrence(1, 0, Last(), Last()).Failed()) << pattern + 1;
    EXPECT_TRUE(Errors.LastError == ICE || Errors.LastError == ISS) << pattern + 1;
  }
}

}  // namespace
