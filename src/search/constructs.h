// The match constructs of a search string: reading one construct (its class,
// the set of characters it matches at one position, and whether it is a run)
// and testing it at a text position. Every construct's match at a position
// depends on the character there alone; runs only decide how far it reaches.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>

#include "base/result.h"

constexpr unsigned char ConstructCtrlE = 5;
constexpr unsigned char ConstructCtrlN = 14;
constexpr unsigned char ConstructCtrlS = 19;
constexpr unsigned char ConstructCtrlX = 24;

inline bool IsConstructMarker(unsigned char c) {
  return c == ConstructCtrlE || c == ConstructCtrlN || c == ConstructCtrlS || c == ConstructCtrlX;
}

struct CharSet {
  uint64_t Words[4] = {0, 0, 0, 0};

  bool Has(unsigned char c) const { return (Words[c >> 6] >> (c & 63)) & 1; }
  void Add(unsigned char c) { Words[c >> 6] |= uint64_t{1} << (c & 63); }
  void Merge(const CharSet& other) {
    for (int i = 0; i < 4; ++i) Words[i] |= other.Words[i];
  }
  void Invert() {
    for (uint64_t& word : Words) word = ~word;
  }
  int Count() const {
    int count = 0;
    for (uint64_t word : Words) count += std::popcount(word);
    return count;
  }
};

enum class Extent {
  Single,  // covers the one position
  Run,     // ^EM c, ^ES: as many consecutive matching positions as there are
  Choice,  // ^E[ ]: as far as the first alternative that matches reaches
};

struct Construct {
  CharSet Class;
  Extent Reach = Extent::Single;
  const unsigned char* Next = nullptr;  // the pattern after the construct
};

// What the matcher needs besides the pattern position: where the pattern
// ends, how far a run may reach, and the case rule for ordinary bytes.
struct MatchContext {
  const unsigned char* PatternEnd;
  ptrdiff_t Limit;  // the last text position a comparison may use
  bool CaseBlind;   // the ^X flag is 0
};

struct ConstructTest {
  bool Matched = false;
  ptrdiff_t Last = 0;                   // the last position covered, when matched
  const unsigned char* Next = nullptr;  // the pattern after the construct
  CharSet Class;                        // the class of the construct
  Extent Reach = Extent::Single;        // how far the construct can reach
};

// The class of an ordinary byte: itself, and the other case of a letter when case-blind.
CharSet OrdinaryByteClass(unsigned char b, bool caseBlind);
// Reads the construct at p (p < PatternEnd) with every check of its form:
// ICE, ISS, or IQN for a bad ^EG name, which is selected here.
Result ReadConstruct(const MatchContext& context, const unsigned char* p, Construct& construct);
// The value of a well-formed ^E<digits> construct at p.
int OctalCodeValue(const unsigned char* p);
// Tests the construct at p at the text position (which is at most the limit),
// reading it once on the way.
Result MatchConstruct(const MatchContext& context, const unsigned char* p, ptrdiff_t position, ConstructTest& test);
