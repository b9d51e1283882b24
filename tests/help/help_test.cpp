// The help texts: every command row of the reference has a topic that shows
// it, topics are found by the name a request gives, and their text is laid
// out to the width asked for.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "help/help.h"

namespace {

// Holds the help texts to the Markdown reference and pins how requests are named and lines are
// laid out. ReadReferenceRows collects the table rows and headings of the reference, and the first
// topic tests look for them among the answers of HelpAnswer and the topics FindHelpTopic knows.
// The later tests need no reference file: they compare headings, folded names, near matches and
// wrapped lines with fixed expectations. A row counts as shown when an answer line starts with its
// first cell, so a change to the reference's wording can fail these tests as well as a change to
// the help.
const std::string ReferencePath = std::string(VINKX_CASES_DIR) + "/../doc/commands.md";

// A table row's first cell as the help shows it: without its backquotes,
// "\|" as "|".
std::string FirstCellShown(const std::string& row) {
  std::string cell;
  // Starts at 1 to step over the row's opening bar; the next bare bar ends the cell. The row "|
  // `n,7:W` | text |" gives " n,7:W " here and "n,7:W" after the trimming.
  for (std::size_t i = 1; i < row.size(); ++i) {
    // Tested before the bare bar: otherwise the backslash would be kept and the bar after it would
    // end the cell too early.
    if (row.compare(i, 2, "\\|") == 0) {
      cell += '|';
      ++i;
    } else if (row[i] == '|') {
      break;
    } else if (row[i] != '`') {
      cell += row[i];
    }
  }
  // For a cell of blanks only, find_first_not_of gives npos and this erases everything; the next
  // line then adds 1 to npos, which wraps to 0, a valid position in the empty string.
  cell.erase(0, cell.find_first_not_of(' '));
  cell.erase(cell.find_last_not_of(' ') + 1);
  return cell;
}

struct ReferenceRows {
  std::vector<std::string> FirstCells;
  std::set<std::string> SectionNames;  // the headings in upper case
};

// The rows under each table's header and separator line, and the headings.
ReferenceRows ReadReferenceRows() {
  ReferenceRows rows;
  std::ifstream file(ReferencePath);
  std::string line;
  // Turned on by a separator line and off by a line without a leading bar, so a table's header
  // row, which comes before its separator, is not collected.
  bool inRows = false;
  while (std::getline(file, line)) {
    if (line.starts_with("## ")) {
      std::string name = line.substr(3);
      // The unsigned char parameter matters: std::toupper is undefined for the negative values a
      // plain char can have.
      std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::toupper(c); });
      rows.SectionNames.insert(name);
    }
    if (!line.starts_with("|")) {
      inRows = false;
    } else if (line.find_first_not_of("|-: ") == std::string::npos) {
      inRows = true;
    } else if (inRows) {
      rows.FirstCells.push_back(FirstCellShown(line));
    }
  }
  return rows;
}

// The wide default keeps long cells on one line; a cell broken over two lines would no longer
// match as the start of a line.
std::vector<std::string> Answer(const std::string& request, std::size_t width = 1000) {
  return HelpAnswer(request, width);
}

bool HasLineStartingWith(const std::vector<std::string>& lines, const std::string& start) {
  return std::any_of(lines.begin(), lines.end(), [&](const std::string& line) { return line.starts_with(start); });
}

TEST(HelpTopics, EveryCommandRowOfTheReferenceIsShownByATopicOfItsOwn) {
  const ReferenceRows rows = ReadReferenceRows();
  // An unreadable reference yields no rows, and the loop over them would then pass without
  // checking anything.
  ASSERT_GT(rows.FirstCells.size(), 150u) << ReferencePath;
  std::vector<std::vector<std::string>> entries;
  for (std::size_t i = 0; i < HelpTopicCount; ++i) {
    const std::string name = HelpTopics[i].Name;
    // Section topics are left out because they show rows too, as the ARG row under ERROR CODES
    // does below; with them in, a command without a topic of its own could go unnoticed.
    if (!name.empty() && name != "TOPICS" && rows.SectionNames.count(name) == 0) entries.push_back(Answer(name));
  }
  for (const std::string& cell : rows.FirstCells) {
    const bool shown = std::any_of(entries.begin(), entries.end(), [&](const std::vector<std::string>& entry) {
      return HasLineStartingWith(entry, cell);
    });
    EXPECT_TRUE(shown) << "no topic shows the row of " << cell;
  }
}

TEST(HelpTopics, EverySectionIsATopicOfItsOwn) {
  // The loop binds to a direct member of the returned temporary, which keeps the whole result
  // alive until the loop ends.
  for (const std::string& name : ReadReferenceRows().SectionNames) EXPECT_NE(FindHelpTopic(name), nullptr) << name;
}

struct EntryCase {
  const char* Request;
  const char* Heading;  // the heading of the first section the answer shows
  const char* Row;      // the start of a row it shows
};

class HelpEntry : public testing::TestWithParam<EntryCase> {};

// The heading has to be the very first line of the answer, while the row may stand anywhere in it.
// Requests may carry blanks, lower case or a raw control character: byte 0x15 finds the same row
// as "^u", since 0x15 + 0x40 is 'U'.
TEST_P(HelpEntry, ShowsTheRowUnderItsSectionsHeading) {
  const std::vector<std::string> lines = Answer(GetParam().Request);
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines.front(), GetParam().Heading);
  EXPECT_TRUE(HasLineStartingWith(lines, GetParam().Row)) << GetParam().Request;
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Requests, HelpEntry,
                         testing::Values(EntryCase{" s", "Searching and replacing", "nStext$"},
                                         EntryCase{" fs", "Searching and replacing", "FSold$new$"},
                                         EntryCase{" ^u", "Typing a command string", "^U "},
                                         EntryCase{" \x15", "Typing a command string", "^U "},
                                         EntryCase{" EB", "Files and pages", "EBname$"},
                                         EntryCase{"ET", "Flags", "ET"},
                                         EntryCase{"  srh  ", "Error codes", "SRH"},
                                         EntryCase{" error   codes", "Error codes", "ARG"},
                                         EntryCase{" ^ea", "Searching and replacing", "^EA, ^ED"},
                                         EntryCase{" /inspect", "Start-up", "/INSPECT"},
                                         EntryCase{" w", "The window", "n,7:W"},
                                         EntryCase{" /scroll", "Start-up", "/SCROLL"}));
// clang-format on

TEST(HelpTopics, RequestNamesAreFoldedAndTrimmed) {
  // Carriage returns and tabs are trimmed like blanks, and a run of them inside a name becomes one
  // blank.
  EXPECT_EQ(HelpTopicName("  fs \r"), "FS");
  EXPECT_EQ(HelpTopicName(" \x01"), "^A");
  EXPECT_EQ(HelpTopicName("\terror \t codes"), "ERROR CODES");
  EXPECT_EQ(HelpTopicName(""), "");
}

TEST(HelpTopics, AnUnknownTopicNamesTheNearest) {
  // The expected vectors have one element, so a limit of 1 must give exactly one name: SRH for two
  // swapped letters, FS for one letter too many.
  EXPECT_EQ(NearestHelpTopics("SHR", 1), std::vector<std::string_view>{"SRH"});
  EXPECT_EQ(NearestHelpTopics("FSS", 1), std::vector<std::string_view>{"FS"});
  const std::vector<std::string> lines = Answer(" shr", 80);
  ASSERT_FALSE(lines.empty());
  EXPECT_TRUE(lines.front().starts_with("No help on \"SHR\". The nearest topics: SRH,")) << lines.front();
}

TEST(HelpTopics, HelpAloneFitsOneScreenAndTellsHowToBeginAndLeave) {
  const std::vector<std::string> lines = Answer("", 80);
  // With the request line above it and the prompt below, 24 rows.
  EXPECT_LE(lines.size(), 22u);
  EXPECT_TRUE(HasLineStartingWith(lines, "EX$$"));
  EXPECT_TRUE(HasLineStartingWith(lines, "- $ "));
  EXPECT_TRUE(std::any_of(lines.begin(), lines.end(),
                          [](const std::string& line) { return line.find("HELP topics") != std::string::npos; }));
}

TEST(HelpLayout, NoLineIsWiderThanTheWidth) {
  // 20 is the smallest width that can be checked here, because narrower requests are laid out as
  // 20, as the NarrowAsTwenty case shows.
  for (const std::size_t width : {20u, 33u, 40u, 80u, 132u}) {
    for (std::size_t i = 0; i < HelpTopicCount; ++i) {
      for (const std::string& line : HelpAnswer(HelpTopics[i].Name, width)) {
        EXPECT_LE(line.size(), width) << HelpTopics[i].Name << ": " << line;
      }
    }
  }
}

struct WrapCase {
  const char* Name;
  // Initialized as the first line's indent, the indent of the lines after it, and the text.
  HelpLine Line;
  std::size_t Width;
  std::vector<std::string> Lines;
};

class HelpWrap : public testing::TestWithParam<WrapCase> {};

TEST_P(HelpWrap, BreaksAtBlanks) { EXPECT_EQ(WrapHelpLine(GetParam().Line, GetParam().Width), GetParam().Lines); }

std::string WrapName(const testing::TestParamInfo<WrapCase>& info) { return info.param.Name; }

// In HangingIndent "alpha beta gamma" takes 16 columns and " delta" would make 22, so the line
// breaks there; the next lines count their 4 blanks towards the 20. In ExampleKeptWhole "ZJ" alone
// would fit at 18, but \037 binds it to "BJ", which makes 21, so both move down and the \037 is
// shown as a blank. It is written in octal because a hexadecimal escape would take the B as
// another digit. An empty text still gives one empty line.
INSTANTIATE_TEST_SUITE_P(
    Texts, HelpWrap,
    testing::Values(WrapCase{"HangingIndent",
                             {0, 4, "alpha beta gamma delta epsilon zeta eta theta"},
                             20,
                             {"alpha beta gamma", "    delta epsilon", "    zeta eta theta"}},
                    WrapCase{"FirstIndent", {4, 6, "one two"}, 80, {"    one two"}},
                    WrapCase{"ExampleKeptWhole", {0, 0, "aaaaaaaaaaaaaaa ZJ\037BJ"}, 20, {"aaaaaaaaaaaaaaa", "ZJ BJ"}},
                    WrapCase{"LongWordCut", {0, 0, "xxxxxxxxxxxxxxxxxxxxxxxxx"}, 20, {"xxxxxxxxxxxxxxxxxxxx", "xxxxx"}},
                    WrapCase{"NarrowAsTwenty", {0, 0, "alpha beta gamma delta"}, 5, {"alpha beta gamma", "delta"}},
                    WrapCase{"Empty", {0, 0, ""}, 80, {""}}),
    WrapName);

}  // namespace
