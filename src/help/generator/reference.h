// The command reference as the help generator reads it: sections under "## "
// headings, each a run of paragraphs, list items and tables.
#pragma once

#include <string>
#include <vector>

namespace help_generator {

enum class BlockKind { Paragraph, ListItem, Table };

struct Block {
  BlockKind Kind = BlockKind::Paragraph;
  std::string Text;                            // a paragraph or list item, its lines joined by spaces
  std::vector<std::string> Header;             // a table's column names
  std::vector<std::vector<std::string>> Rows;  // a table's cells, as written
  std::vector<int> RowLines;                   // the line of each row
};

struct Section {
  std::string Heading;
  std::vector<Block> Blocks;
};

// Reads the reference; false, with `problem` set, when it cannot be read.
bool ReadReference(const std::string& path, std::vector<Section>& sections, std::string& problem);

// The plain text of a cell or paragraph: code spans lose their backquotes and
// keep their blanks as HelpNonBreakingBlank, emphasis marks and escapes go, and
// the few characters beyond ASCII become ASCII.
std::string PlainText(const std::string& marked);

}  // namespace help_generator
