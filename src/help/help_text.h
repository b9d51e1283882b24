// The help texts: made from the command reference when the editor is built
// and compiled in. A topic is a list of lines; each line is one text that is
// wrapped to the width of the terminal when it is typed.
#pragma once

#include <cstddef>
#include <cstdint>

// Typed as a blank, but no line is broken there (inside an example).
constexpr char HelpNonBreakingBlank = '\x1f';

struct HelpLine {
  unsigned char Indent;  // columns before the text
  unsigned char Hang;    // columns before each further line of a wrapped text
  const char* Text;
};

struct HelpTopic {
  const char* Name;       // upper case; the empty name is the answer to HELP alone
  std::size_t FirstLine;  // index into HelpTopicLines
  std::size_t LineCount;
};

extern const HelpLine HelpLines[];
extern const uint16_t HelpTopicLines[];  // indices into HelpLines
extern const HelpTopic HelpTopics[];     // ordered by name
extern const std::size_t HelpTopicCount;
